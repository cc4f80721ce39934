/*
 * Checks how the progress of a split or join is measured, worded, shown and announced at its end.
 * The lower tests feed numbers straight to TransferRate and the text functions, or steps to a
 * ProgressWindow whose clock the test sets, so that speeds and the pauses between texts come out
 * exact. EndNotice is then tried with a notifier that records instead of showing. The last two
 * tests click through a real split in TForm1, with the dialogs' answers queued beforehand, and
 * compare the messages, notices and window titles it leaves behind.
 */
#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/Cancelled.h"
#include "state/ProgramState.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "ui/EndNotice.h"
#include "ui/Notifier.h"
#include "ui/ProgressWindow.h"
#include "ui/TransferRate.h"

using namespace zelko;

namespace {

// A binary megabyte, 1048576 bytes: the unit in which the expected MB texts and speeds count.
constexpr std::int64_t kMb = 1024 * 1024;

// One call to TransferRate::add. The bytes are the running total at that moment, not the amount
// since the sample before, so a total that falls marks a new phase.
struct Sample {
    std::int64_t ms;
    std::int64_t bytes;
};

// Remembers what it was asked to show.
class RecordingNotifier : public Notifier {
public:
    // The minimum is in milliseconds. The default of 10000 is the limit that the 9999 and 10000 ms
    // rows below stand on either side of; 0 lets even an instant run be told.
    explicit RecordingNotifier(std::int64_t minimum = 10000) : minimum_(minimum) {}
    void notify(const QString& summary, const QString& body) override {
        notices << QStringList{summary, body};
    }
    std::int64_t minimumMs() const override { return minimum_; }

    QList<QStringList> notices;

private:
    std::int64_t minimum_;
};

// A clock the test moves by hand.
struct ManualClock {
    std::int64_t now = 0;
    // The function returned keeps a pointer to this clock, so the clock must outlive the window
    // that reads it. The tests declare it before their windows for that reason.
    ProgressWindow::Clock get() {
        return [this] { return now; };
    }
};

}  // namespace

// Lets a vector of samples travel through a Qt Test column and QFETCH. It has to stand at global
// scope, ahead of the first use of the type there.
Q_DECLARE_METATYPE(std::vector<Sample>)

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and data row, so the locale is Spanish again
    // whatever ran before.
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    // Qt Test pairs a function with its rows by name: the one ending in _data fills the table, and
    // the other runs once for each row.
    void rateOverTheLastSeconds_data();
    void rateOverTheLastSeconds();
    void texts_data();
    void texts();

    void windowShowsBytesSpeedAndTimeLeft();
    void titlesCarryTheShareAndTheFile();
    void titleAndBarShowTheSameShare();
    void windowIsCentredOverItsAnchorOnItsScreen_data();
    void windowIsCentredOverItsAnchorOnItsScreen();

    void endIsToldOnlyWhenLongAndUnwatched_data();
    void endIsToldOnlyWhenLongAndUnwatched();
    void splitWindowTellsItsEnd();
    void windowsTitlesAgreeDuringARunAndEndOnTheProgramsName();
};

void ProgressTest::rateOverTheLastSeconds_data() {
    QTest::addColumn<std::vector<Sample>>("samples");
    QTest::addColumn<std::int64_t>("total");
    // -1: nothing to tell yet.
    QTest::addColumn<double>("speed");
    // Whole seconds, with -1 again for no estimate. Speed and time left are separate columns
    // because a stall has the first without the second.
    QTest::addColumn<std::int64_t>("left");

    // The last sample is at 900 ms, so 90 MB have moved and there is still no speed: less than a
    // second is too short to judge by.
    QTest::newRow("nothing before a second")
        << std::vector<Sample>{{0, 0}, {500, 50 * kMb}, {900, 90 * kMb}} << 1000 * kMb << -1.0
        << std::int64_t{-1};
    // 200 MB in 2 s make 100 MB/s, and the 800 MB that remain take 8 s.
    QTest::newRow("steady 100 MB/s")
        << std::vector<Sample>{{0, 0}, {1000, 100 * kMb}, {2000, 200 * kMb}} << 1000 * kMb
        << 100.0 * kMb << std::int64_t{8};
    // 700 MB remain at 300 MB/s, which is 2.33 s and is told as 3, so that the estimate does not
    // reach 0 while bytes are left.
    QTest::newRow("time left rounds up") << std::vector<Sample>{{0, 0}, {1000, 300 * kMb}}
                                         << 1000 * kMb << 300.0 * kMb << std::int64_t{3};
    // 10 s at 100 MB/s, then 5 s at 10 MB/s: only the slow seconds count.
    QTest::newRow("a slowdown shows within the window")
        << std::vector<Sample>{{0, 0},
                               {10000, 1000 * kMb},
                               {12500, 1025 * kMb},
                               {15000, 1050 * kMb}}
        << 2000 * kMb << 10.0 * kMb << std::int64_t{95};
    // Three seconds without a byte give no speed at all, unlike the stall below, where bytes had
    // moved before and the speed is a real 0.
    QTest::newRow("nothing moved yet") << std::vector<Sample>{{0, 0}, {1000, 0}, {3000, 0}}
                                       << 100 * kMb << -1.0 << std::int64_t{-1};
    // At 8000 ms the total has stood at 10 MB since 1000 ms. The first 10 MB have left the window,
    // so the speed is 0, and 90 MB at that speed have no end to tell.
    QTest::newRow("a stall has a speed of 0 and no end")
        << std::vector<Sample>{{0, 0}, {1000, 10 * kMb}, {7000, 10 * kMb}, {8000, 10 * kMb}}
        << 100 * kMb << 0.0 << std::int64_t{-1};
    // Checking after writing starts again from 0: the measure starts again.
    QTest::newRow("a new phase starts the measure again")
        << std::vector<Sample>{{0, 0}, {2000, 100 * kMb}, {2500, 0}, {3000, 5 * kMb}} << 100 * kMb
        << -1.0 << std::int64_t{-1};
    // With nothing remaining the time left is 0, not missing: 100 MB in 2 s, and none to go.
    QTest::newRow("done") << std::vector<Sample>{{0, 0}, {1000, 50 * kMb}, {2000, 100 * kMb}}
                          << 100 * kMb << 50.0 * kMb << std::int64_t{0};
}

void ProgressTest::rateOverTheLastSeconds() {
    QFETCH(std::vector<Sample>, samples);
    QFETCH(std::int64_t, total);
    QFETCH(double, speed);
    QFETCH(std::int64_t, left);
    // A new meter for each row, since it carries its samples from one add to the next. Only the
    // state after the last sample is compared.
    TransferRate rate;
    for (const Sample& sample : samples) {
        rate.add(sample.ms, sample.bytes, total);
    }
    // An empty optional becomes -1, which no real speed or time can be, so one comparison covers
    // both the value and its absence.
    QCOMPARE(rate.bytesPerSecond().value_or(-1.0), speed);
    QCOMPARE(rate.secondsLeft().value_or(-1), left);
}

void ProgressTest::texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The functions under test run here, while the table is built; texts() only compares the two
    // strings. Their UTF-8 results become QString so that a failure prints readable text.
    const auto row = [](const char* name, const std::string& text, const char* expected) {
        QTest::newRow(name) << QString::fromStdString(text) << QString::fromUtf8(expected);
    };
    // The extra 5 bytes are dropped: amounts round down to whole units.
    row("megabytes", amountText(312 * kMb + 5, 1024 * kMb), "312 de 1024 MB");
    // The total chooses the unit for both numbers. One byte short of 1 MB therefore reads 0 rather
    // than switching to KB.
    row("10 MB is shown in MB", amountText(kMb - 1, 10 * kMb), "0 de 10 MB");
    // One byte under the 10 MB limit, the total is 10239.99 KB and shows as 10239; 3 MB done are
    // 3072 KB.
    row("under 10 MB in KB", amountText(3 * kMb, 10 * kMb - 1), "3072 de 10239 KB");
    row("under 10 KB in bytes", amountText(512, 10 * 1024 - 1), "512 de 10239 bytes");
    row("speed in MB/s", speedText(45.34 * kMb, ","), "45,3 MB/s");
    // 9.96 rounds up to 10,0 and keeps its decimal. Speeds in KB/s, two lines down, drop the
    // fraction instead: 850.9 gives 850.
    row("speed rounds to tenths", speedText(9.96 * kMb, ","), "10,0 MB/s");
    row("speed under 1 MB/s in KB/s", speedText(850.9 * 1024, ","), "850 KB/s");
    row("one second", timeLeftText(1), "queda 1 s");
    row("seconds", timeLeftText(12), "quedan 12 s");
    row("one minute", timeLeftText(60), "queda 1 min");
    row("minutes and seconds", timeLeftText(190), "quedan 3 min 10 s");
    // 25 min 59 s lose their seconds and are not rounded up to 26, whereas 190 s, under the ten
    // minutes, keep theirs.
    row("from 10 minutes, whole minutes", timeLeftText(25 * 60 + 59), "quedan 25 min");
    // 30 s past the hour add nothing, as no whole minute has gone by, and the verb stays singular
    // for one hour.
    row("one hour", timeLeftText(3600 + 30), "queda 1 h");
    row("hours and minutes", timeLeftText(2 * 3600 + 5 * 60), "quedan 2 h 5 min");
}

void ProgressTest::texts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void ProgressTest::windowShowsBytesSpeedAndTimeLeft() {
    ManualClock clock;
    ProgressWindow progress(nullptr, clock.get());
    // Sets the clock before the step, because the window reads it during the step, and returns the
    // label as it then stands, rewritten or not.
    const auto stepAt = [&](std::int64_t ms, std::int64_t done) {
        clock.now = ms;
        progress.step(ProgressStep{"Escribiendo parte 1 de 2", done, 1024 * kMb, 1, 2});
        return progress.dialog()->labelText();
    };
    QCOMPARE(stepAt(0, 0),
             QStringLiteral("Escribiendo parte 1 de 2\n0 de 1024 MB  ·  calculando…"));
    // Steps closer together than a quarter of a second leave the texts be.
    QCOMPARE(stepAt(100, 10 * kMb),
             QStringLiteral("Escribiendo parte 1 de 2\n0 de 1024 MB  ·  calculando…"));
    // Only feeds the measure. The next step's speed is taken from the start, 512 MB in 2 s or 256
    // MB/s, not from the last second alone, which would give 312.
    stepAt(1000, 200 * kMb);
    QCOMPARE(
        stepAt(2000, 512 * kMb),
        QStringLiteral("Escribiendo parte 1 de 2\n512 de 1024 MB  ·  256,0 MB/s  ·  quedan 2 s"));
    QCOMPARE(progress.dialog()->value(), 50);
    QCOMPARE(progress.elapsedMs(), std::int64_t{2000});
    // A new step's caption waits for the next turn too: captions change
    // many times a second.
    clock.now = 2010;
    // Only 10 ms after the texts written at 2000, so the new caption must not appear yet.
    progress.step(ProgressStep{"Leyendo", 600 * kMb, 1024 * kMb, 2, 2});
    QVERIFY(progress.dialog()->labelText().startsWith(QStringLiteral("Escribiendo parte 1 de 2")));
    clock.now = 2250;
    // Exactly 250 ms after the last turn, which is already enough for the texts to change.
    progress.step(ProgressStep{"Escribiendo parte 2 de 2", 600 * kMb, 1024 * kMb, 2, 2});
    QVERIFY(progress.dialog()->labelText().startsWith(
        QStringLiteral("Escribiendo parte 2 de 2\n600 de")));

    // The clock still stands at 2250, where the texts were just written, so this also shows that a
    // cancel is noticed at the next step without waiting for a turn.
    progress.dialog()->cancel();
    QVERIFY_THROWS_EXCEPTION(Cancelled, progress.step(ProgressStep{"x", 1, 2, 1, 1}));
}

void ProgressTest::titlesCarryTheShareAndTheFile() {
    ManualClock clock;
    ProgressWindow progress(nullptr, clock.get());
    progress.setTask(ProgressWindow::Task::Split, QStringLiteral("datos.bin"));
    progress.step(ProgressStep{"Leyendo archivo...", 0, 1000, 1, 3});
    QCOMPARE(progress.dialog()->windowTitle(), QStringLiteral("0 % · dividiendo datos.bin"));
    clock.now = 300;
    // 300 ms after the first step, so the texts are due. 459 of 1000 is 45.9 %, shown as 45:
    // shares round down, and 100 % is kept for a finished run.
    progress.step(ProgressStep{"Escribiendo archivo 2 ...", 459, 1000, 2, 3});
    QCOMPARE(progress.dialog()->windowTitle(), QStringLiteral("45 % · dividiendo datos.bin"));
    // The bar has a name and says the share and the bytes, not a bare number.
    auto* bar = progress.dialog()->findChild<QProgressBar*>();
    QVERIFY(bar);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Progreso"));
    QCOMPARE(bar->text(), QStringLiteral("45 %"));
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("459 de 1000 bytes  ·  calculando…"));

    ProgressWindow join(nullptr, clock.get());
    join.setTask(ProgressWindow::Task::Join, QStringLiteral("vídeo.mkv"));
    join.step(ProgressStep{"Escribiendo fichero 3 ...", 1000, 1000, 3, 3});
    QCOMPARE(join.dialog()->windowTitle(), QStringLiteral("100 % · juntando vídeo.mkv"));
    // Without a task (a command that names none), the program's name.
    ProgressWindow plain(nullptr, clock.get());
    plain.step(ProgressStep{"Comprobando", 1, 2, 1, 1});
    QCOMPARE(plain.dialog()->windowTitle(), QStringLiteral("Zelko v1.50"));
}

void ProgressTest::titleAndBarShowTheSameShare() {
    // Steps faster than the texts are rewritten: the bar, the title, the
    // share the main caption takes and the bytes below the caption all show
    // the same step, the one of the texts' last turn.
    ManualClock clock;
    ProgressWindow progress(nullptr, clock.get());
    progress.setTask(ProgressWindow::Task::Split, QStringLiteral("datos.bin"));
    auto* bar = progress.dialog()->findChild<QProgressBar*>();
    QVERIFY(bar);
    // Steps come every 40 ms, and the bytes are twice the milliseconds. The first multiple of 40
    // at least 250 ms after 0 is 280; the turn after that would fall at 530, past the loop's end.
    // A bar that followed each step would finish at 80 %.
    for (std::int64_t ms = 0; ms <= 400; ms += 40) {
        clock.now = ms;
        progress.step(ProgressStep{"Escribiendo archivo 1 ...", ms * 2, 1000, 1, 1});
        QCOMPARE(progress.shownShare(), bar->text());
        QCOMPARE(progress.dialog()->windowTitle(),
                 bar->text() + QStringLiteral(" · dividiendo datos.bin"));
    }
    // The texts' turns came at 0 and 280 ms: 560 of the 1000 bytes.
    QCOMPARE(bar->text(), QStringLiteral("56 %"));
    QVERIFY(progress.dialog()->labelText().contains(QStringLiteral("560 de 1000 bytes")));
}

void ProgressTest::windowIsCentredOverItsAnchorOnItsScreen_data() {
    QTest::addColumn<QPoint>("anchorAt");
    QTest::addColumn<bool>("centred");
    QTest::newRow("in the middle") << QPoint(120, 100) << true;
    QTest::newRow("half off the screen's right end") << QPoint(10000, 100) << false;
    QTest::newRow("above the screen's top") << QPoint(100, -300) << false;
}

void ProgressTest::windowIsCentredOverItsAnchorOnItsScreen() {
    QFETCH(QPoint, anchorAt);
    QFETCH(bool, centred);
    QWidget anchor;
    anchor.resize(586, 338);
    const QRect available = anchor.screen()->availableGeometry();
    // 10000 stands for a place at the right end of whatever screen the test gets: the window then
    // starts 200 pixels before the edge, with most of its 586 pixels outside.
    anchor.move(anchorAt.x() > available.right() ? available.right() - 200 : anchorAt.x(),
                anchorAt.y());
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));
    ProgressWindow progress(&anchor);
    QProgressDialog& dialog = *progress.dialog();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.screen(), anchor.screen());
    // The dialog has no parent although it was given an anchor, so its place over the anchor must
    // come from the progress window's own positioning.
    QVERIFY(!dialog.parentWidget());
    // The frame counts, not just the contents, so the title bar must be on the screen too. This
    // holds for the rows that cannot be centred as well.
    QVERIFY2(available.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(dialog.x())
                            .arg(dialog.y())
                            .arg(dialog.frameGeometry().width())
                            .arg(dialog.frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    if (centred) {
        const QPoint offset = dialog.frameGeometry().center() - anchor.frameGeometry().center();
        // The sum of both axes' distances may reach 4 pixels, which leaves room for rounding when
        // sizes are halved.
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }
}

void ProgressTest::endIsToldOnlyWhenLongAndUnwatched_data() {
    QTest::addColumn<std::int64_t>("ranMs");
    QTest::addColumn<bool>("watched");
    // Outcome and command travel as int, so that the enums need no metatype of their own, and are
    // cast back where EndNotice is made.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    using O = EndNotice::Outcome;
    using C = EndNotice::Command;
    QTest::newRow("long split done")
        << std::int64_t{10000} << false << int(O::Done) << int(C::Split) << "Fichero dividido"
        << "mensaje";
    QTest::newRow("long join failed") << std::int64_t{60000} << false << int(O::Failed)
                                      << int(C::Join) << "No se pudieron juntar las partes"
                                      << "mensaje";
    // A cancelled run carries its own body, saying what became of the files, in place of the
    // message handed to end().
    QTest::newRow("long split cancelled")
        << std::int64_t{12000} << false << int(O::Cancelled) << int(C::Split)
        << "Se canceló la división del fichero"
        << "Las partes empezadas se han borrado; el fichero sigue intacto.";
    QTest::newRow("long join cancelled") << std::int64_t{12000} << false << int(O::Cancelled)
                                         << int(C::Join) << "Se canceló juntar las partes"
                                         << "No se ha escrito nada; las partes siguen intactas.";
    // One millisecond under the notifier's minimum; an empty summary in this table means that no
    // notice is expected. The first row, at exactly 10000, is told.
    QTest::newRow("short") << std::int64_t{9999} << false << int(O::Done) << int(C::Split) << ""
                           << "";
    // Long enough and failed, but the user is looking at the program's window, so no notice is
    // due.
    QTest::newRow("watched") << std::int64_t{60000} << true << int(O::Failed) << int(C::Split) << ""
                             << "";
}

void ProgressTest::endIsToldOnlyWhenLongAndUnwatched() {
    QFETCH(std::int64_t, ranMs);
    QFETCH(bool, watched);
    QFETCH(int, outcome);
    QFETCH(int, command);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QWidget window;
    if (watched) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    } else {
        // No window of the program is active, which is how the notice knows that nobody is
        // watching.
        QApplication::setActiveWindow(nullptr);
    }
    ManualClock clock;
    ProgressWindow progress(nullptr, clock.get());
    // The window was made with the clock at 0, so its elapsed time is now exactly ranMs, with no
    // step needed.
    clock.now = ranMs;
    RecordingNotifier notifier;
    EndNotice(&notifier, EndNotice::Command(command), progress)
        .end(EndNotice::Outcome(outcome), QStringLiteral("mensaje"));
    const QList<QStringList> expected =
        summary.isEmpty() ? QList<QStringList>{} : QList<QStringList>{{summary, body}};
    QCOMPARE(notifier.notices, expected);
}

// The split's end, told with the window's own message, and its failure with
// the failure's text.
void ProgressTest::splitWindowTellsItsEnd() {
    test::TempDir dir;
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(3 * 1024));
    ProgramState state;
    test::ScriptedDialogs dialogs;
    // A minimum of 0, because splitting 3 KB takes almost no time and would otherwise go untold.
    RecordingNotifier notifier(0);
    TForm1 form1(state, dialogs, &notifier);
    TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    // Answers are queued before the click that asks for them, since the click returns only after
    // the dialog has been answered.
    dialogs.openAnswers << QString::fromStdString(dir.file("datos.bin"));
    QTest::mouseClick(form1.ToolButton1, Qt::LeftButton);
    form1.cmb->setText(QStringLiteral("1"));

    // form1 has to be active for the clicks before, but the split must start unwatched. The same
    // is done again before the second run.
    QApplication::setActiveWindow(nullptr);
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(notifier.notices, (QList<QStringList>{{"Fichero dividido", dialogs.messages[0]}}));

    // The source grew since it was chosen: the split, told to replace the
    // set it wrote, refuses it.
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(4 * 1024));
    // Answers the question about replacing the pieces of the first run, so that the split gets as
    // far as checking the source's size.
    dialogs.yesNoAnswers << true;
    QApplication::setActiveWindow(nullptr);
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(notifier.notices.size(), 2);
    QCOMPARE(notifier.notices[1],
             (QStringList{"No se pudo dividir el fichero", dialogs.messages[1]}));
}

// Records the titles a window takes.
class TitleRecorder : public QObject {
public:
    // Installed on the application, it sees the events of all its objects, so it keeps only title
    // changes of top-level windows. It returns false to let each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
                titles[widget->objectName()] << widget->windowTitle();
                // The progress window's title at the moment the caption changed.
                QString progress;
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (qobject_cast<QProgressDialog*>(window)) {
                        progress = window->windowTitle();
                    }
                }
                // One entry is added here for each one added to titles, empty if no progress
                // window exists, so the same index in both lists means the same moment.
                alongside[widget->objectName()] << progress;
            }
        }
        return false;
    }
    QHash<QString, QStringList> titles;
    QHash<QString, QStringList> alongside;
};

// The main window's caption gives the step after the share the progress
// window's title gives at that moment, and is the program's name again once
// the run ends, for the eye and for a screen reader.
void ProgressTest::windowsTitlesAgreeDuringARunAndEndOnTheProgramsName() {
    test::TempDir dir;
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(300 * 1024));
    ProgramState state;
    test::ScriptedDialogs dialogs;
    TForm1 form1(state, dialogs, nullptr);
    TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    dialogs.openAnswers << QString::fromStdString(dir.file("datos.bin"));
    QTest::mouseClick(form1.ToolButton1, Qt::LeftButton);
    // The size must give at least three pieces of the 300 KB file, as a caption for the third one
    // is looked for below.
    form1.cmb->setText(QStringLiteral("100"));

    TitleRecorder recorder;
    // Installed only now, after the file is chosen, and removed right after the click, so that the
    // lists hold the titles of the run alone.
    qApp->installEventFilter(&recorder);
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    qApp->removeEventFilter(&recorder);
    QCOMPARE(dialogs.messages.size(), 1);

    const QStringList main = recorder.titles.value(form1.objectName());
    const QStringList progress = recorder.alongside.value(form1.objectName());
    // Both lists in one line, printed by whichever check fails.
    const QString all = main.join('|') + " / " + progress.join('|');
    QVERIFY2(main.size() >= 3, qPrintable(all));
    QVERIFY2(main.contains(QStringLiteral("0 % · Creando ficheros...")), qPrintable(all));
    QVERIFY2(
        std::any_of(main.begin(), main.end(),
                    [](const QString& t) { return t.endsWith(" · Escribiendo archivo 3 ..."); }),
        qPrintable(all));
    // Stops before the last title, which is the program's name and has no share. For a caption
    // such as "33 % · Escribiendo archivo 2 ..." the part before the first separator, "33 %", must
    // open the progress window's title too, so that title has to be up to date before the caption
    // changes.
    for (qsizetype i = 0; i + 1 < main.size(); ++i) {
        const QString share = main[i].section(QStringLiteral(" · "), 0, 0);
        QVERIFY2(progress[i].startsWith(share + QStringLiteral(" · dividiendo datos.bin")),
                 qPrintable(all));
    }
    QCOMPARE(main.last(), QStringLiteral("Zelko v1.50"));
    QCOMPARE(form1.windowTitle(), QStringLiteral("Zelko v1.50"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&form1);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Zelko v1.50"));
}

ZELKO_WINDOW_TEST_MAIN(ProgressTest)

#include "ProgressTest.moc"
