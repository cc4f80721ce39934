// Names that are no UTF-8 (a name written by a program in Latin-1, a disk
// from an older system): the window opens such a file however it is handed
// over, splits it and joins pieces named so, with every byte of the names
// kept.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "fileio/FileSystem.h"
#include "support/FormFixture.h"
#include "support/HachaSet.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "ui/PathText.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

using namespace zelko;
using test::FormFixture;
using test::TempDir;

namespace {

// "café" in Latin-1: the 0xE9 is no UTF-8.
const std::string kLatin1Cafe = "caf\xe9";

// How a file reaches the window.
enum class Way {
    // As the command line gives it: the bytes themselves.
    Bytes,
    // Dropped from a file manager, whose URL keeps the bytes (%E9).
    Dropped,
    // Picked in a file dialog, which decodes the name lossily.
    Dialog,
};

QUrl urlOf(const std::string& path) {
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

void dropOn(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint where = target->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

}  // namespace

class ByteNamesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFileIsSplitHoweverItIsHandedOver_data();
    void aFileIsSplitHoweverItIsHandedOver();
    void piecesAreJoinedHoweverOneIsHandedOver_data();
    void piecesAreJoinedHoweverOneIsHandedOver();
    void namesThatShowAlikeAreRefusedAndNothingChanges_data();
    void namesThatShowAlikeAreRefusedAndNothingChanges();
    void theProgramOpensTheFileItsCommandLineNames();

private:
    void addWays();
    // Hands a file to the window the given way; `join` picks the join
    // command's dialog, the other ways choose the panel themselves.
    void handOver(Way way, const std::string& path, bool join);

    std::unique_ptr<TempDir> outer_;
    // A folder inside one whose own name is no UTF-8 either.
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<FormFixture> f_;
};

void ByteNamesTest::init() {
    outer_ = std::make_unique<TempDir>();
    QCOMPARE(::mkdir(outer_->file("fotos\xe9").c_str(), 0700), 0);
    dir_ = std::make_unique<TempDir>(outer_->file("fotos\xe9"));
    QVERIFY(directoryExists(dir_->path()));
    f_ = std::make_unique<FormFixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&f_->form1));
}

void ByteNamesTest::cleanup() {
    f_.reset();
    dir_.reset();
    outer_.reset();
}

void ByteNamesTest::addWays() {
    QTest::addColumn<int>("way");
    QTest::newRow("command line") << int(Way::Bytes);
    QTest::newRow("dropped") << int(Way::Dropped);
    QTest::newRow("file dialog") << int(Way::Dialog);
}

void ByteNamesTest::handOver(Way way, const std::string& path, bool join) {
    switch (way) {
        case Way::Bytes:
            f_->form1.openPaths({path});
            break;
        case Way::Dropped:
            dropOn(&f_->form1, {urlOf(path)});
            // Opened once the drop is over.
            QTRY_VERIFY(f_->form1.Panel1->isVisible() || f_->form1.Panel2->isVisible() ||
                        !f_->dialogs.messages.isEmpty());
            break;
        case Way::Dialog:
            // What the toolkit's dialogs give for such a name.
            QVERIFY(displayText(path).contains(QChar::ReplacementCharacter));
            f_->dialogs.openAnswers << displayText(path);
            QTest::mouseClick(join ? f_->form1.ToolButton2 : f_->form1.ToolButton1, Qt::LeftButton);
            break;
    }
}

void ByteNamesTest::aFileIsSplitHoweverItIsHandedOver_data() {
    addWays();
}

void ByteNamesTest::aFileIsSplitHoweverItIsHandedOver() {
    QFETCH(int, way);
    const auto data = test::patternBytes(5 * 1024 + 1);
    const std::string source = dir_->file(kLatin1Cafe + ".bin");
    test::writeBytes(source, data);
    handOver(Way(way), source, false);
    QVERIFY2(f_->dialogs.messages.isEmpty(), qPrintable(f_->dialogs.messages.join('\n')));
    QVERIFY(f_->dialogs.errors.isEmpty());
    QVERIFY(f_->form1.Panel1->isVisible());
    QCOMPARE(f_->form1.nombref->text(), displayText(source));
    QCOMPARE(f_->form1.tamanyo->text(), QStringLiteral("5"));

    FormFixture::retype(f_->form1.cmb, QStringLiteral("2"));
    // "Abrir carpeta": the file manager is given the folder's own bytes.
    f_->dialogs.openFolderAnswers << true;
    QTest::mouseClick(f_->form1.Button1, Qt::LeftButton);
    QCOMPARE(f_->dialogs.errors, QStringList());
    QCOMPARE(f_->dialogs.messages.size(), 1);
    QVERIFY(f_->dialogs.messages.front().startsWith(
        displayText("Fichero " + source + " partido correctamente en 3 partes")));
    QCOMPARE(f_->dialogs.openedFolders.size(), 1);
    QVERIFY2(f_->dialogs.openedFolders.front().contains(QStringLiteral("/fotos%E9/")),
             qPrintable(f_->dialogs.openedFolders.front()));
    QCOMPARE(localPath(QUrl(f_->dialogs.openedFolders.front())), dir_->dir());
    const std::string stem = kLatin1Cafe + ".bin";
    QCOMPARE(dir_->names(),
             (std::vector<std::string>{stem, stem + "001-3", stem + "002-3", stem + "003-3"}));
    QCOMPARE(test::readBytes(dir_->file(stem + "003-3")),
             std::vector<char>(data.begin() + 4096, data.end()));
    QCOMPARE(test::readBytes(source), data);
}

void ByteNamesTest::piecesAreJoinedHoweverOneIsHandedOver_data() {
    addWays();
}

// A Hacha set made on Windows and copied as it was: the pieces' names and
// the header's are Windows-1252; the joined file takes the header's name in
// UTF-8.
void ByteNamesTest::piecesAreJoinedHoweverOneIsHandedOver() {
    QFETCH(int, way);
    const auto data = test::patternBytes(5000);
    const auto pieces =
        test::writeHachaSet(*dir_, kLatin1Cafe + ".bin", kLatin1Cafe + ".bin", data, 2048);
    QCOMPARE(pieces.size(), size_t{3});
    const auto before = dir_->names();
    handOver(Way(way), pieces[1], true);
    QVERIFY2(f_->dialogs.messages.isEmpty(), qPrintable(f_->dialogs.messages.join('\n')));
    QVERIFY(f_->form1.Panel2->isVisible());
    QCOMPARE(f_->form1.tipof->itemIndex(), int(SetKind::Hacha));
    QCOMPARE(f_->form1.nombref2->text(), QStringLiteral("café.bin"));
    QCOMPARE(f_->form1.partes2->value(), 3);

    QTest::mouseClick(f_->form1.Button3, Qt::LeftButton);
    QCOMPARE(f_->dialogs.errors, QStringList());
    QCOMPARE(f_->dialogs.results.size(), 1);
    QVERIFY(f_->dialogs.results.front().startsWith(
        displayText("3 ficheros juntados correctamente en " + dir_->file("café.bin"))));
    QCOMPARE(test::readBytes(dir_->file("café.bin")), data);
    auto after = before;
    after.push_back("café.bin");
    std::sort(after.begin(), after.end());
    QCOMPARE(dir_->names(), after);
}

void ByteNamesTest::namesThatShowAlikeAreRefusedAndNothingChanges_data() {
    QTest::addColumn<bool>("dropped");
    QTest::newRow("file dialog") << false;
    // A URL made from the dialog's kind of name, as a toolkit program
    // drags it.
    QTest::newRow("dropped lossily") << true;
}

void ByteNamesTest::namesThatShowAlikeAreRefusedAndNothingChanges() {
    QFETCH(bool, dropped);
    // "café" in Latin-1 and "cafè": both show as "caf\uFFFD".
    for (const std::string& name : {kLatin1Cafe + ".bin", std::string("caf\xe8.bin")}) {
        test::writeBytes(dir_->file(name), test::patternBytes(3000));
    }
    test::writeBytes(dir_->file("antes.bin"), test::patternBytes(2048));
    f_->form1.openPaths({dir_->file("antes.bin")});
    const auto before = dir_->names();

    const QString shown = displayText(dir_->file(kLatin1Cafe + ".bin"));
    if (dropped) {
        dropOn(&f_->form1, {QUrl::fromLocalFile(shown)});
        QTRY_VERIFY(!f_->dialogs.messages.isEmpty());
    } else {
        f_->dialogs.openAnswers << shown;
        QTest::mouseClick(f_->form1.ToolButton1, Qt::LeftButton);
    }
    QCOMPARE(f_->dialogs.errors, QStringList());
    QCOMPARE(f_->dialogs.messages.size(), 2);
    QCOMPARE(f_->dialogs.messages[0],
             displayText("En la carpeta " + dir_->path() +
                         " hay 2 nombres que se muestran como caf\uFFFD.bin (no son texto UTF-8) "
                         "y no se sabe cuál se ha elegido: no se ha abierto nada"));
    QVERIFY(f_->dialogs.messages[1].contains(QStringLiteral("zelko FICHERO")));
    // The earlier choice stays.
    QCOMPARE(f_->form1.nombref->text(), displayText(dir_->file("antes.bin")));
    QCOMPARE(f_->form1.tamanyo->text(), QStringLiteral("2"));
    QCOMPARE(f_->state.tamfichero, 2048);
    QCOMPARE(dir_->names(), before);
}

// `zelko FILE` run for real: the file it names is the one it opens (the
// kernel tells when it is opened). The name cannot go through QProcess,
// whose arguments are QStrings.
void ByteNamesTest::theProgramOpensTheFileItsCommandLineNames() {
    const std::string source = dir_->file(kLatin1Cafe + ".bin");
    test::writeBytes(source, test::patternBytes(3000));
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, source.c_str(), IN_OPEN) >= 0);

    // Folders of its own, so that the program leaves nothing in the user's.
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen",
                                         "LANG=es_ES.UTF-8",
                                         "HOME=" + outer_->path(),
                                         "XDG_CONFIG_HOME=" + outer_->file(".config"),
                                         "XDG_CACHE_HOME=" + outer_->file(".cache"),
                                         "XDG_DATA_HOME=" + outer_->file(".local"),
                                         "XDG_RUNTIME_DIR=" + outer_->path()};
    if (const char* path = std::getenv("PATH")) {
        environment.push_back(std::string("PATH=") + path);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string program = ZELKO_GUI_PATH;
    std::string file = source;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    QCOMPARE(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    pollfd ready{watch, POLLIN, 0};
    const int opened = ::poll(&ready, 1, 20000);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(watch);
    QVERIFY2(opened == 1, "the program never opened the file it was given");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 128 + SIGTERM);
}

ZELKO_WINDOW_TEST_MAIN(ByteNamesTest)
#include "ByteNamesTest.moc"
