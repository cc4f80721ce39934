// The main window as the desktop reaches it: files handed over on the
// command line or dropped on it, and the keyboard alone.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <memory>

#include "app/ToolkitArguments.h"
#include "support/FormFixture.h"
#include "support/HachaSet.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

using namespace zelko;
using zelko::test::FormFixture;
using zelko::test::TempDir;

namespace {

QString q(const std::string& path) {
    return QString::fromStdString(path);
}

// Drops urls on a widget the way the toolkit delivers a drag from another
// program: enter, then drop. True when the window took the drag.
bool drop(QWidget* target, const QList<QUrl>& urls) {
    // The events hold just a pointer to this object, so it has to live until both have been sent.
    QMimeData data;
    data.setUrls(urls);
    const QPoint where = target->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A widget that refuses the enter event gets no drop from the toolkit, so none is sent here
    // either.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent dropped(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return true;
}

// The rows of the data tables carry these values as int, so the checks compare int(shownPanel()).
enum class Panel { None, Split, Join };

}  // namespace

// Each test, and each row of a data table, runs between init() and cleanup() with a new folder and
// new windows, so no choice or message carries over. A slot ending in _data builds the rows that
// the slot of the same name fetches. The fixture's dialogs object supplies the answers to file
// dialogs and collects the messages, so the tests queue answers before a click and read the texts
// after it.
class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFileHandedOverOpensThePanelItBelongsTo_data();
    void aFileHandedOverOpensThePanelItBelongsTo();
    void aPieceHandedOverGetsTheDialogsRefusal();
    void theMenusCommandsOpenThePanelTheyName();
    void whatCannotBeOpenedGetsAMessageAndNothingIsWritten_data();
    void whatCannotBeOpenedGetsAMessageAndNothingIsWritten();
    void aHandedOverFileLeavesTheAboutPanel();
    void droppedFilesOpenAsHandedOver();
    void theProgramAnswersItsOptionsWithoutADisplay();
    void theToolkitSeesNothingAfterTheFilesMark();

    void shortcutsRunTheToolbarCommands();
    void enterPressesTheFocusedButton();
    void tabFollowsThePanelsOrder_data();
    void tabFollowsThePanelsOrder();
    void escapeClosesTheAboutPanelAndTheChooser();
    void everyFocusableControlHasAName();

private:
    // Where the window shows a path handed over, and which panel is up.
    Panel shownPanel() const;

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<FormFixture> f_;
};

// Focus and shortcuts work only in an active window, so the tests must not start before the
// activation has arrived.
void DesktopTest::init() {
    dir_ = std::make_unique<TempDir>();
    f_ = std::make_unique<FormFixture>();
    f_->form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f_->form1));
}

// The windows go before the folder whose files they may have chosen.
void DesktopTest::cleanup() {
    f_.reset();
    dir_.reset();
}

// Reads the answer from the widgets' visibility, not from the program's state. If both panels are
// up it warns and answers Split; the warning alone does not fail a test.
Panel DesktopTest::shownPanel() const {
    const bool split = f_->form1.Panel1->isVisible();
    const bool join = f_->form1.Panel2->isVisible();
    if (split && join) {
        qWarning("both work panels are shown");
    }
    return split ? Panel::Split : join ? Panel::Join : Panel::None;
}

// The setKind column is the expected item index of tipof. Rows that expect the split panel carry
// -1, which the test does not compare.
void DesktopTest::aFileHandedOverOpensThePanelItBelongsTo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("setKind");
    QTest::newRow("a plain file is split") << "plain" << int(Panel::Split) << -1;
    // Own pieces are known by their names, whatever piece is handed over.
    QTest::newRow("an own piece is joined") << "own" << int(Panel::Join) << 0;
    QTest::newRow("a Hacha .0 piece is joined") << "hacha" << int(Panel::Join) << 1;
    QTest::newRow("a numbered piece is joined")
        << "numbered" << int(Panel::Join) << int(SetKind::Numbered);
    // A name like a piece's but with a count no split makes is a file.
    QTest::newRow("a count of zero is a file") << "zero" << int(Panel::Split) << -1;
}

// Builds the files of one row, hands one of them over by bare name and checks the panel, its
// fields and the focus. The 5000 bytes in pieces of 2048 make three pieces: 2048, 2048 and 904.
void DesktopTest::aFileHandedOverOpensThePanelItBelongsTo() {
    QFETCH(QString, kind);
    QFETCH(int, panel);
    QFETCH(int, setKind);
    const auto data = zelko::test::patternBytes(5000);
    std::string path;
    if (kind == QStringLiteral("plain") || kind == QStringLiteral("zero")) {
        path = dir_->file(kind == QStringLiteral("plain") ? "fotos.tar" : "fotos.tar001-0");
        zelko::test::writeBytes(path, data);
    } else if (kind == QStringLiteral("numbered")) {
        // The last piece takes what is left, bytes 4096 to 4999, because a full 2048 would run
        // past the end of the data.
        for (int k = 0; k < 3; ++k) {
            const auto from = data.begin() + k * 2048;
            const auto to = k == 2 ? data.end() : from + 2048;
            zelko::test::writeBytes(dir_->file("fotos.tar.00" + std::to_string(k + 1)), {from, to});
        }
        path = dir_->file("fotos.tar.002");
    } else if (kind == QStringLiteral("own")) {
        // The second piece of the set, to show that the choice need not be the first one.
        path = zelko::test::writeOwnSet(*dir_, "fotos.tar", data, 2048).at(1);
    } else {
        path = zelko::test::writeHachaSet(*dir_, "fotos.tar", "fotos.tar", data, 2048).at(0);
    }
    const auto before = dir_->names();

    // Through a relative path, as a terminal hands it over.
    const QString cwd = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the first check,
    // since a failing QCOMPARE leaves the function at once and would skip a later restore.
    QDir::setCurrent(q(dir_->path()));
    f_->form1.openPaths({std::filesystem::path(path).filename().string()});
    QDir::setCurrent(cwd);

    QCOMPARE(int(shownPanel()), panel);
    QVERIFY2(f_->dialogs.messages.isEmpty(), qPrintable(f_->dialogs.messages.join('\n')));
    QVERIFY(f_->dialogs.filters.isEmpty());  // no dialog was needed
    if (panel == int(Panel::Split)) {
        // The bare name handed over has become the full path by now, so it still holds after the
        // current folder changes back.
        QCOMPARE(f_->form1.nombref->text(), q(path));
        // 5000 / 1024 is 4.88, shown cut down to 4.
        QCOMPARE(f_->form1.tamanyo->text(), QStringLiteral("4"));
        QCOMPARE(f_->form1.partes->value(), 1);
        QCOMPARE(QApplication::focusWidget(), f_->form1.Button1);
    } else {
        QCOMPARE(f_->form1.tipof->itemIndex(), setKind);
        QCOMPARE(f_->form1.nombref2->text(), QStringLiteral("fotos.tar"));
        QCOMPARE(f_->form1.partes2->value(), 3);
        // The focus lands on the button that starts the join, so Enter is enough to go on; the
        // split panel does the same with Button1.
        QCOMPARE(QApplication::focusWidget(), f_->form1.Button3);
    }
    // Opening reads the files but must leave the folder as it was.
    QCOMPARE(dir_->names(), before);
}

void DesktopTest::aPieceHandedOverGetsTheDialogsRefusal() {
    // A Hacha first piece whose header is not one: the reader refuses it, in
    // the same words however the piece was chosen.
    const std::string piece = dir_->file("roto.0");
    zelko::test::writeBytes(piece, zelko::test::patternBytes(300));
    // The queued path is what the file dialog answers when the click opens it.
    f_->dialogs.openAnswers << q(piece);
    QTest::mouseClick(f_->form1.ToolButton2, Qt::LeftButton);
    QCOMPARE(f_->dialogs.messages.size(), 1);
    // Takes the message out of the list, so that the next comparison sees just the one from
    // openPaths. The size check before it guards against taking from an empty list.
    const QString throughTheDialog = f_->dialogs.messages.takeFirst();

    f_->form1.openPaths({piece});
    QCOMPARE(f_->dialogs.messages, QStringList{throughTheDialog});
    QCOMPARE(int(shownPanel()), int(Panel::None));
    QCOMPARE(dir_->names(), std::vector<std::string>{"roto.0"});
}

// "Dividir con Zelko" (zelko --dividir) splits even a piece again;
// "Juntar con Zelko" (zelko --juntar) reads any file as a piece, and says
// so when it is none.
void DesktopTest::theMenusCommandsOpenThePanelTheyName() {
    const auto data = zelko::test::patternBytes(5000);
    // The second of three pieces. Its name would lead to the join panel if no command were given,
    // so the split below shows that the command decides.
    const std::string piece = zelko::test::writeOwnSet(*dir_, "fotos.tar", data, 2048).at(1);
    const std::string plain = dir_->file("notas.txt");
    zelko::test::writeBytes(plain, data);
    const auto before = dir_->names();

    f_->form1.openPaths({piece}, TForm1::OpenAs::Split);
    QCOMPARE(int(shownPanel()), int(Panel::Split));
    QCOMPARE(f_->form1.nombref->text(), q(piece));

    // The same path again, now read as a piece: the set is found from its name and counts 3 parts.
    f_->form1.openPaths({piece}, TForm1::OpenAs::Join);
    QCOMPARE(int(shownPanel()), int(Panel::Join));
    QCOMPARE(f_->form1.partes2->value(), 3);

    f_->dialogs.openAnswers << q(plain);
    QTest::mouseClick(f_->form1.ToolButton2, Qt::LeftButton);
    const QStringList throughTheDialog = f_->dialogs.messages;
    // Emptied so that the second route's messages can be compared as a whole list with the
    // first's.
    f_->dialogs.messages.clear();
    f_->form1.openPaths({plain}, TForm1::OpenAs::Join);
    QCOMPARE(f_->dialogs.messages, throughTheDialog);
    // Without this, two silent routes would compare equal and the test would pass on nothing.
    QVERIFY(!throughTheDialog.isEmpty());
    QCOMPARE(dir_->names(), before);
}

void DesktopTest::whatCannotBeOpenedGetsAMessageAndNothingIsWritten_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");
    // The %1 is filled in by the test with the folder and its closing separator. It cannot be done
    // here: the rows are built before init() runs, when dir_ is still null.
    QTest::newRow("missing") << QStringList{"no-esta.bin"}
                             << QStringLiteral("No existe el fichero \"%1no-esta.bin\"");
    QTest::newRow("a folder") << QStringList{"carpeta"}
                              << QStringLiteral("\"%1carpeta\" es una carpeta");
    QTest::newRow("two files") << QStringList{"a.bin", "b.bin"}
                               << QStringLiteral("abre un solo fichero cada vez y ha recibido 2");
}

void DesktopTest::whatCannotBeOpenedGetsAMessageAndNothingIsWritten() {
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    zelko::test::writeBytes(dir_->file("a.bin"), zelko::test::patternBytes(10));
    zelko::test::writeBytes(dir_->file("b.bin"), zelko::test::patternBytes(10));
    // Every row gets all the files and the folder, made before the listing is taken, so that a
    // difference afterwards comes from openPaths.
    QDir().mkdir(q(dir_->file("carpeta")));
    const auto before = dir_->names();
    std::vector<std::string> paths;
    for (const QString& name : names) {
        paths.push_back(dir_->dir() + name.toStdString());
    }
    // An earlier choice stays as it was.
    f_->chooseForSplit(dir_->file("a.bin"));
    f_->form1.openPaths(paths);

    QCOMPARE(f_->dialogs.messages.size(), 1);
    // The row for two files has no %1, and arg() on a text without a place marker would only print
    // a warning.
    const QString expected =
        message.contains(QStringLiteral("%1")) ? message.arg(q(dir_->dir())) : message;
    QVERIFY2(f_->dialogs.messages.front().contains(expected),
             qPrintable(f_->dialogs.messages.front()));
    QVERIFY(f_->dialogs.messages.front().contains(QStringLiteral("no se ha abierto")));
    // The refused path has not replaced a.bin, chosen just before.
    QCOMPARE(f_->form1.nombref->text(), q(dir_->file("a.bin")));
    QCOMPARE(dir_->names(), before);
}

// The about panel hides the toolbar, so opening a file has to undo both: hide the panel and bring
// the toolbar back.
void DesktopTest::aHandedOverFileLeavesTheAboutPanel() {
    zelko::test::writeBytes(dir_->file("a.bin"), zelko::test::patternBytes(10));
    QTest::mouseClick(f_->form1.ToolButton3, Qt::LeftButton);
    f_->form1.openPaths({dir_->file("a.bin")});
    QVERIFY(!f_->form1.pcredit->isVisible());
    QVERIFY(f_->form1.ToolBar1->isVisible());
    QCOMPARE(int(shownPanel()), int(Panel::Split));
}

void DesktopTest::droppedFilesOpenAsHandedOver() {
    const auto pieces =
        zelko::test::writeOwnSet(*dir_, "v.iso", zelko::test::patternBytes(3000), 1024);
    zelko::test::writeBytes(dir_->file("otro.bin"), zelko::test::patternBytes(10));
    const auto before = dir_->names();

    // The drop returns before the file is opened, so the results of a drop are waited for with the
    // QTRY macros, which keep the events running.
    QVERIFY(drop(&f_->form1, {QUrl::fromLocalFile(q(pieces.back()))}));
    QTRY_COMPARE(int(shownPanel()), int(Panel::Join));
    QCOMPARE(f_->form1.nombref2->text(), QStringLiteral("v.iso"));

    QVERIFY(drop(&f_->form1, {QUrl::fromLocalFile(q(dir_->file("otro.bin")))}));
    QTRY_COMPARE(int(shownPanel()), int(Panel::Split));
    QCOMPARE(f_->form1.nombref->text(), q(dir_->file("otro.bin")));
    QVERIFY(f_->dialogs.messages.isEmpty());

    // The window takes the drag of two files and refuses them afterwards with a message, so drop()
    // is true here too.
    QVERIFY(
        drop(&f_->form1, {QUrl::fromLocalFile(q(pieces[0])), QUrl::fromLocalFile(q(pieces[1]))}));
    QTRY_COMPARE(f_->dialogs.messages.size(), 1);
    // Taking the message out brings the count back to 0, so the next wait for 1 can be met only by
    // the message about the remote address.
    QVERIFY(f_->dialogs.messages.takeFirst().contains(QStringLiteral("un solo fichero")));

    // The name looks like one of a set's pieces, yet the address is not a local file, and that
    // decides.
    QVERIFY(drop(&f_->form1, {QUrl(QStringLiteral("https://example.org/v.iso001-3"))}));
    QTRY_COMPARE(f_->dialogs.messages.size(), 1);
    QVERIFY(f_->dialogs.messages.front().contains(QStringLiteral("solo abre ficheros de este")));
    // Nothing moved: the split panel still shows the file dropped before.
    QCOMPARE(int(shownPanel()), int(Panel::Split));
    QCOMPARE(f_->form1.nombref->text(), q(dir_->file("otro.bin")));
    QCOMPARE(dir_->names(), before);
}

void DesktopTest::theProgramAnswersItsOptionsWithoutADisplay() {
    // The last case gives a command before --help: the help is still what comes out, with exit
    // code 0.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {{"--help"}, 0, "Uso: zelko [OPCIONES] [FICHERO]"},
        {{"--version"}, 0, "Zelko v1.50"},
        {{"--no-existe"}, 64, "opción desconocida"},
        {{"--dividir", "--help"}, 0, "--juntar       Abre FICHERO en el panel de juntar"},
    };
    for (const auto& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display at all: the answers must not need one.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Replaces whatever platform the test run itself uses. With xcb and no display, creating
        // the application object would abort the program, so an answer with the right exit code
        // shows that it came earlier.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZELKO_GUI_PATH), c.arguments);
        // Also false when the program could not be started, so a wrong path fails here and not at
        // the exit code.
        QVERIFY(program.waitForFinished(20000));
        // Both streams are joined, so the cases do not tell on which one an answer is written.
        const QString output =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QCOMPARE(program.exitCode(), c.exitCode);
        QVERIFY2(output.contains(QString::fromUtf8(c.output)), qPrintable(output));
    }
}

// After "--" every argument is a file: the toolkit, which would take
// -reverse or -stylesheet FILE as its own options, never sees them.
void DesktopTest::theToolkitSeesNothingAfterTheFilesMark() {
    // The first "--" after the program's name is the mark: it goes to neither list, and a second
    // one is a file name. Without a mark the toolkit list keeps every argument and the file list
    // stays empty. In the last case "--" stands in the place of the program's name and so marks
    // nothing.
    struct Case {
        std::vector<std::string> argv;
        std::vector<std::string> toolkit;
        bool marked;
        std::vector<std::string> files;
    } cases[] = {
        {{"zelko", "-reverse", "--", "-reverse", "-stylesheet", "evil.qss"},
         {"zelko", "-reverse"},
         true,
         {"-reverse", "-stylesheet", "evil.qss"}},
        {{"zelko", "--dividir", "--", "--", "a.bin"},
         {"zelko", "--dividir"},
         true,
         {"--", "a.bin"}},
        {{"zelko", "-style", "fusion", "a.bin"}, {"zelko", "-style", "fusion", "a.bin"}, false, {}},
        {{"zelko", "--"}, {"zelko"}, true, {}},
        {{"--"}, {"--"}, false, {}},
    };
    for (const Case& c : cases) {
        // A copy, because argv needs writable characters. The pointers lead into these strings, so
        // the vector must not change or go away while argv is in use.
        std::vector<std::string> texts = c.argv;
        std::vector<char*> argv;
        for (std::string& text : texts) {
            argv.push_back(text.data());
        }
        const zelko::ToolkitArguments split =
            zelko::splitToolkitArguments(static_cast<int>(argv.size()), argv.data());
        // The list ends with a null pointer, as main's argv does. The next line leaves it out,
        // since a std::string cannot be made from null.
        QCOMPARE(split.toolkit.back(), nullptr);
        const std::vector<std::string> toolkit(split.toolkit.begin(), split.toolkit.end() - 1);
        QCOMPARE(toolkit, c.toolkit);
        QCOMPARE(split.filesMarked, c.marked);
        QCOMPARE(split.files, c.files);
    }
}

void DesktopTest::shortcutsRunTheToolbarCommands() {
    zelko::test::writeBytes(dir_->file("a.bin"), zelko::test::patternBytes(10));
    f_->dialogs.openAnswers << q(dir_->file("a.bin"));
    QTest::keyClick(&f_->form1, Qt::Key_D, Qt::ControlModifier);
    QTRY_COMPARE(int(shownPanel()), int(Panel::Split));
    QCOMPARE(f_->form1.nombref->text(), q(dir_->file("a.bin")));

    QTest::keyClick(&f_->form1, Qt::Key_J, Qt::ControlModifier);  // the dialog is cancelled
    // The filters list grows by one for each file dialog opened: one for Ctrl+D and one for
    // Ctrl+J. No answer is queued for the second, which is how it gets cancelled.
    QTRY_COMPARE(f_->dialogs.filters.size(), 2);
    QVERIFY(f_->dialogs.filters.back().startsWith(QStringLiteral("Partes (")));

    QTest::keyClick(&f_->form1, Qt::Key_F1);
    QTRY_VERIFY(f_->form1.pcredit->isVisible());
    // With the toolbar hidden its commands wait for "Ok".
    QTest::keyClick(&f_->form1, Qt::Key_D, Qt::ControlModifier);
    // That something does not happen cannot be waited for, so the window gets 200 ms to react and
    // the count must still be 2.
    QTest::qWait(200);
    QCOMPARE(f_->dialogs.filters.size(), 2);

    // The tooltips and the guide's table of keys tell the keys the buttons have.
    const QString guide = f_->form1.Memo1->toPlainText();
    for (QToolButton* button :
         {f_->form1.ToolButton1, f_->form1.ToolButton2, f_->form1.ToolButton3}) {
        const QString key = button->shortcut().toString(QKeySequence::NativeText);
        QVERIFY(button->toolTip().contains(key));
        // Looks for a line of two spaces, the key, at least one space and the button's text in
        // quotes. The escaping matters: the "+" of a key such as Ctrl+D would otherwise mean
        // repetition. MultilineOption lets ^ and $ match at each line of the guide.
        const QRegularExpression line(
            QStringLiteral("^  %1 +\"%2\"$")
                .arg(QRegularExpression::escape(key), QRegularExpression::escape(button->text())),
            QRegularExpression::MultilineOption);
        QVERIFY2(guide.contains(line), qPrintable(key));
    }
    QCOMPARE(f_->form1.ToolButton1->text(), QStringLiteral(" Abrir un fichero para DIVIDIR... "));
}

// Splits and joins with keys alone, trying both Return and the keypad's Enter. With a part size of
// 1 the 3000 bytes make pieces of 1024, 1024 and 952, hence the "-3" in the names.
void DesktopTest::enterPressesTheFocusedButton() {
    const auto data = zelko::test::patternBytes(3000);
    zelko::test::writeBytes(dir_->file("a.bin"), data);
    f_->dialogs.openAnswers << q(dir_->file("a.bin"));
    f_->form1.ToolButton1->setFocus();
    QTest::keyClick(f_->form1.ToolButton1, Qt::Key_Return);
    QCOMPARE(int(shownPanel()), int(Panel::Split));

    // The part size typed, then Enter on "Dividir >>", which has the focus
    // once a file is chosen.
    FormFixture::retype(f_->form1.cmb, QStringLiteral("1"));
    f_->form1.Button1->setFocus();
    // Sent to whichever widget has the focus, as a real key would be, so a focus that went
    // elsewhere shows as missing pieces.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dir_->names(),
             (std::vector<std::string>{"a.bin", "a.bin001-3", "a.bin002-3", "a.bin003-3"}));

    // Then the join, from the keyboard only, once the window has the
    // activation back from the progress window (it returns through events).
    QVERIFY(QTest::qWaitForWindowActive(&f_->form1));
    // The original is removed so that the a.bin read at the end can only be the one the join
    // wrote.
    std::filesystem::remove(dir_->file("a.bin"));
    f_->dialogs.openAnswers << q(dir_->file("a.bin002-3"));
    f_->form1.ToolButton2->setFocus();
    QTest::keyClick(f_->form1.ToolButton2, Qt::Key_Enter);
    // Waits for the focus to reach the join button before the next key is sent to the focused
    // widget.
    QTRY_COMPARE(QApplication::focusWidget(), f_->form1.Button3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(zelko::test::readBytes(dir_->file("a.bin")), data);
}

void DesktopTest::tabFollowsThePanelsOrder_data() {
    // Each row lists the object names in the order Tab should visit them. The about row has no
    // toolbar buttons, as the toolbar is hidden while that panel is up.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("order");
    const QStringList toolbar{"ToolButton1", "ToolButton2", "ToolButton3"};
    // Radio buttons take one stop: the checked one.
    QTest::newRow("split") << "split"
                           << toolbar + QStringList{"RadioButton1", "cmbytes",       "cmb",
                                                    "cnumeradas",   "crecuperacion", "cguardar1",
                                                    "partes",       "Button1",       "csuma",
                                                    "nombref"};
    QTest::newRow("join") << "join" << toolbar + QStringList{"nombref2",  "partes2",   "resmb",
                                                             "celiminar", "cguardar2", "Button3"};
    QTest::newRow("about") << "about" << QStringList{"Edit1", "Button2", "Memo1"};
}

void DesktopTest::tabFollowsThePanelsOrder() {
    QFETCH(QString, panel);
    QFETCH(QStringList, order);
    const auto pieces =
        zelko::test::writeOwnSet(*dir_, "a.bin", zelko::test::patternBytes(3000), 1024);
    if (panel == QStringLiteral("split")) {
        // Handing over a piece opens the join panel, so this row swaps the two panels by hand.
        f_->form1.openPaths({pieces[0]});
        f_->form1.Panel2->hide();
        f_->form1.Panel1->show();
    } else if (panel == QStringLiteral("join")) {
        f_->form1.openPaths({pieces[0]});
    } else {
        f_->form1.ToolButton3Click();
    }
    QWidget* first = f_->form1.findChild<QWidget*>(order.front());
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // One turn more than there are controls, because the last name must be the first again. The
    // about panel's 3 controls give 4 names. Each name is noted before Tab is pressed, so the
    // first entry is the starting control itself.
    for (int i = 0; i <= order.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Round the window and back to the start.
    QCOMPARE(visited, order + QStringList{order.front()});
}

void DesktopTest::escapeClosesTheAboutPanelAndTheChooser() {
    QTest::keyClick(&f_->form1, Qt::Key_F1);
    QTRY_VERIFY(f_->form1.pcredit->isVisible());
    QCOMPARE(QApplication::focusWidget(), f_->form1.Button2);
    // From the guide too, where the focus may well be.
    f_->form1.Memo1->setFocus();
    QTest::keyClick(f_->form1.Memo1, Qt::Key_Escape);
    QVERIFY(!f_->form1.pcredit->isVisible());
    QVERIFY(f_->form1.ToolBar1->isVisible());
    // The focus returns to the button that opens the about panel, so the keyboard user goes on
    // from there.
    QCOMPARE(QApplication::focusWidget(), f_->form1.ToolButton3);

    // The chooser: Escape leaves the folder as it was, Enter on "Ok" takes
    // the selected one.
    TForm2& chooser = f_->form2;
    // A value unlike the folder selected next, so that Escape taking the selection by mistake
    // would show.
    f_->state.dirsalida = "/antes/";
    chooser.selectFolder(q(dir_->path()));
    chooser.show();
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    QTest::keyClick(chooser.dir2, Qt::Key_Escape);
    QVERIFY(!chooser.isVisible());
    QCOMPARE(f_->state.dirsalida, std::string("/antes/"));

    // The folder is not selected again: the choice made before Escape is still there, and Enter on
    // the button now stores it, with its closing separator.
    chooser.show();
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    chooser.ToolButton1->setFocus();
    QTest::keyClick(chooser.ToolButton1, Qt::Key_Return);
    QVERIFY(!chooser.isVisible());
    QCOMPARE(f_->state.dirsalida, dir_->dir());
}

// Goes through both windows and asks the accessibility interface, which a screen reader uses too,
// for the name of each control that Tab can reach.
void DesktopTest::everyFocusableControlHasAName() {
    // Every panel shown at once, so that every control counts.
    f_->form1.Panel1->show();
    f_->form1.Panel2->show();
    f_->form1.pcredit->show();
    f_->form2.show();
    QStringList unnamed;
    for (QWidget* window : {static_cast<QWidget*>(&f_->form1), static_cast<QWidget*>(&f_->form2)}) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // A hidden widget cannot get the focus, and one with a focus proxy passes it on, so
            // the proxy is the one that needs the name.
            const bool reachable = (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                                   widget->focusProxy() == nullptr;
            // Widgets without an object name are passed over too, as the report below could not
            // tell which they are.
            if (!reachable || widget->objectName().isEmpty()) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            // A name made of blanks counts as missing. The controls are collected instead of
            // failing at the first, so one run reports them all.
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
                unnamed << widget->objectName();
            }
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

ZELKO_WINDOW_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
