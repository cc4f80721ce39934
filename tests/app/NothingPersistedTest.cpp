#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramState.h"
#include "support/TempFiles.h"
#include "ui/ClassicFonts.h"
#include "ui/PathText.h"
#include "ui/QtDialogs.h"
#include "ui/SessionSettings.h"
#include "ui/SignalCloser.h"

using namespace zelko;

namespace {

// Closes the next modal window as soon as it is shown.
void whenModal(const std::function<void(QDialog&)>& close) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, close] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            close(*dialog);
        }
    });
    timer->start();
}

// Picks a file in the real file dialog, as a double click would.
// The whole path is typed into the name field, as a person may: selecting
// it in the list would depend on the dialog's model having read the folder
// yet, which on a loaded machine it may not have.
void choose(QFileDialog& files, const QString& path) {
    auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(path);
    // QFileDialog's own accept, through the public base.
    QDialog& dialog = files;
    dialog.accept();
    QVERIFY(!dialog.isVisible());
}

void reject(QDialog& dialog) {
    dialog.reject();
}

void accept(QDialog& dialog) {
    dialog.accept();
}

// Every file under `folder`, hidden ones too, but for the caches libraries
// keep (fonts, shaders), which are no settings.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(folder + QStringLiteral("/.cache/"))) {
            found << path;
        }
    }
    return found;
}

// The folders a program reads its places from, all under `root`.
void setPlaces(const QString& root, const std::function<void(const char*, const QString&)>& set) {
    const QString home = root + QStringLiteral("/home");
    for (const QString& folder :
         {home, root + QStringLiteral("/tmp"), root + QStringLiteral("/run")}) {
        QDir().mkpath(folder);
    }
    QFile::setPermissions(root + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("HOME", home);
    set("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    set("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    set("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    set("XDG_STATE_HOME", home + QStringLiteral("/.local/state"));
    set("XDG_RUNTIME_DIR", root + QStringLiteral("/run"));
    set("TMPDIR", root + QStringLiteral("/tmp"));
}

// True once the process catches all of `signals` (its handlers are in
// place): /proc's SigCgt mask has their bits.
bool catches(qint64 pid, std::initializer_list<int> wanted) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            for (int signal : wanted) {
                if ((mask & (1ULL << (signal - 1))) == 0) {
                    return false;
                }
            }
            return true;
        }
    }
    return false;
}

}  // namespace

// The program with its real dialogs, each opened and closed, under a home
// folder of its own: nothing may be left in the user's folders.
class NothingPersistedTest : public QObject {
    Q_OBJECT

public:
    explicit NothingPersistedTest(QString root) : root_(std::move(root)) {}

private slots:
    void everyDialogOpensAndCloses();
    void nothingIsWrittenUnderTheUsersFolders();
    void aSignalClosesTheProgramLeavingNothing_data();
    void aSignalClosesTheProgramLeavingNothing();
    // Last: the close it asks for ends every later event loop of this process.
    void aSignalDuringASplitUndoesIt();

private:
    QString root_;
};

void NothingPersistedTest::everyDialogOpensAndCloses() {
    test::TempDir dir(toStdText(root_));
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(3000));
    ProgramState state;
    QtDialogs dialogs;
    TForm1 form1(state, dialogs);
    TForm2 form2(state, dialogs);
    form1.setFolderChooser(&form2);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));

    // The split chooser picks a file; the join chooser is cancelled.
    const QString chosen = QString::fromStdString(dir.file("datos.bin"));
    whenModal([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        choose(files, chosen);
    });
    QTest::mouseClick(form1.ToolButton1, Qt::LeftButton);
    QCOMPARE(form1.nombref->text(), chosen);
    whenModal(reject);
    QTest::mouseClick(form1.ToolButton2, Qt::LeftButton);

    // A split into the folder chooser, then its message.
    form1.cguardar1->setChecked(false);
    whenModal([&](QDialog& dialog) {
        QCOMPARE(&dialog, &form2);
        dialog.reject();
        whenModal(accept);
    });
    form1.cmb->setText(QStringLiteral("1"));
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QCOMPARE(dir.names().size(), size_t{4});

    whenModal(accept);
    dialogs.showMessage(&form1, QStringLiteral("mensaje"));
    whenModal(accept);
    dialogs.showError(&form1, QStringLiteral("error"));
    whenModal(reject);
    QVERIFY(!dialogs.askYesNo(&form1, QStringLiteral("¿Seguro?")));
    QString text = QStringLiteral("carpeta");
    whenModal(reject);
    QVERIFY(
        !dialogs.askText(&form1, QStringLiteral("Nueva carpeta"), QStringLiteral("Nombre"), text));
    whenModal(reject);
    dialogs.showModal(form2);
}

// The home folder, and the temporary folder (no session folder either).
void NothingPersistedTest::nothingIsWrittenUnderTheUsersFolders() {
    const QStringList written =
        filesUnder(root_ + QStringLiteral("/home")) + filesUnder(root_ + QStringLiteral("/tmp")) +
        QDir(root_ + QStringLiteral("/tmp"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(written.isEmpty(), qPrintable(written.join(QStringLiteral(", "))));
}

void NothingPersistedTest::aSignalClosesTheProgramLeavingNothing_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The real program, open on a file, in folders of its own.
void NothingPersistedTest::aSignalClosesTheProgramLeavingNothing() {
    QFETCH(int, signal);
    QTemporaryDir root(root_ + QStringLiteral("/programa-XXXXXX"));
    const QString data = root.filePath(QStringLiteral("datos.bin"));
    test::writeBytes(toStdText(data), test::patternBytes(5000));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    setPlaces(root.path(), [&](const char* name, const QString& value) {
        environment.insert(QString::fromLatin1(name), value);
    });
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZELKO_GUI_PATH), {data});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(catches(program.processId(), {SIGTERM, SIGINT, SIGHUP}), 20000);
    QTest::qWait(200);  // the file is opened once the window is up
    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 128 + signal);

    QStringList left = filesUnder(root.filePath(QStringLiteral("home"))) +
                       QDir(root.filePath(QStringLiteral("tmp")))
                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"datos.bin"});
}

// A split of a few hundred megabytes stopped by SIGTERM as the window's own
// close is: its message passes without waiting and nothing is left.
void NothingPersistedTest::aSignalDuringASplitUndoesIt() {
    test::TempDir dir(toStdText(root_));
    const std::string source = dir.file("grande.bin");
    test::writeBytes(source, test::patternBytes(300LL * 1024 * 1024));
    const QFileInfo before(QString::fromStdString(source));
    const SignalCloser closer;
    ProgramState state;
    QtDialogs dialogs;
    TForm1 form1(state, dialogs);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    // Handed over as a dropped file is: the file dialog is the first test's.
    form1.openPaths({source});
    QVERIFY(form1.Panel1->isVisible());
    form1.cmb->setText(QStringLiteral("1024"));

    // Once the first piece is on its way, under its hidden name.
    auto* timer = new QTimer(&form1);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [&dir, timer] {
        if (dir.names().size() > 1) {
            timer->stop();
            ::kill(::getpid(), SIGTERM);
        }
    });
    timer->start();
    QTest::mouseClick(form1.Button1, Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QCOMPARE(SignalCloser::requested(), SIGTERM);
    QCOMPARE(dir.names(), std::vector<std::string>{"grande.bin"});
    const QFileInfo after(before.filePath());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.lastModified(), before.lastModified());
}

int main(int argc, char** argv) {
    // The home, configuration and temporary folders are this test's own,
    // set before anything reads them; its data goes beside them.
    QTemporaryDir root;
    setPlaces(root.path(),
              [](const char* name, const QString& value) { qputenv(name, value.toLocal8Bit()); });
    const SessionSettings sessionOnly;
    QApplication application(argc, argv);
    installClassicFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    NothingPersistedTest test(root.path());
    return QTest::qExec(&test, argc, argv);
}

#include "NothingPersistedTest.moc"
