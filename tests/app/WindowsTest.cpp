/*
 * Drives the program's two windows in one process and checks what they show, which files they
 * write and what they leave in the shared ProgramState. Each test function, and each data row,
 * starts from a new state, a new scripted dialog object and two new windows, so queued answers and
 * recorded messages do not carry over. A test queues its answers in dialogs_ before the click that
 * uses them, then reads back the messages, errors, filters and folders recorded there. The split
 * tests pick a file and type a piece size through prepareSplit() before they press the split
 * button.
 */
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "format/PieceNames.h"
#include "state/ProgramState.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

using namespace zelko;

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Kept in order of arrival. The test expects an empty list, so a stray address is printed when
    // the comparison fails.
    QList<QUrl> opened;

public slots:
    // Has to stay a slot with this name: QDesktopServices::setUrlHandler() is given the string
    // "open" and finds the method through the meta-object system, so a rename still compiles and
    // fails only at run time.
    void open(const QUrl& url) { opened << url; }
};

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init() builds a window, so text formatted with the default
    // QLocale does not depend on the machine. Spanish writes decimals with a comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    // Qt Test calls init() before and cleanup() after each test function, and again for each row
    // of a data-driven one.
    void init();
    void cleanup();

    void startsWithTheTitleAndOnlyTheToolbar();
    void controlsHaveTheirNamesAndCaptions_data();
    void controlsHaveTheirNamesAndCaptions();
    void toolbarCommandsSwitchPanels();
    void aboutPanelShowsLogoGuideAndNoWebSite();
    void splitPanelDocksItsStrips();

    void chooserOkSetsTheFolderWithItsSeparator_data();
    void chooserOkSetsTheFolderWithItsSeparator();
    void chooserClosedOtherwiseLeavesTheFolder();
    void chooserShowsTheSelectedPath();
    void chooserCreatesAFolderAndSelectsIt();
    void chooserRefusesBadFolderNames_data();
    void chooserRefusesBadFolderNames();

    void splitWritesExactPiecesAndSaysSo();
    void splitIntoAChosenFolder();
    void splitWithTheChooserClosedGoesNextToTheSource();
    void splitRefusesAPartLargerThanTheFile_data();
    void splitRefusesAPartLargerThanTheFile();
    void failedSplitReportsLeavesNothingAndEnablesTheWindow();

private:
    // Puts a chosen file into the split panel as the selection leaves it.
    void prepareSplit(const std::string& path, std::int64_t size, std::int64_t pieceSize);

    // These four live from init() to cleanup(). Both windows are built from references to the
    // state and the dialogs, so those two have to outlive them.
    ProgramState* state_ = nullptr;
    test::ScriptedDialogs* dialogs_ = nullptr;
    TForm1* form1_ = nullptr;
    TForm2* form2_ = nullptr;
};

void WindowsTest::init() {
    state_ = new ProgramState;
    dialogs_ = new test::ScriptedDialogs;
    form1_ = new TForm1(*state_, *dialogs_);
    form2_ = new TForm2(*state_, *dialogs_);
    // The main window reaches the chooser through this pointer when a split needs another folder,
    // so it is set before a test can press anything.
    form1_->setFolderChooser(form2_);
    form1_->show();
    // The visibility checks and synthetic clicks that follow need a window that is really on the
    // screen. If this fails, init() fails and Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(form1_));
}

void WindowsTest::cleanup() {
    // Windows first, then the dialogs and the state they were given by reference: the reverse of
    // the order in init().
    delete form2_;
    delete form1_;
    delete dialogs_;
    delete state_;
}

void WindowsTest::startsWithTheTitleAndOnlyTheToolbar() {
    QCOMPARE(form1_->windowTitle(), QStringLiteral("Zelko v1.50"));
    // isVisible() is true only when the widget's ancestors are shown too, so these checks mean
    // something only because init() has shown the window.
    QVERIFY(form1_->ToolBar1->isVisible());
    QVERIFY(!form1_->Panel1->isVisible());
    QVERIFY(!form1_->Panel2->isVisible());
    QVERIFY(!form1_->pcredit->isVisible());
    QVERIFY(!form2_->isVisible());
}

// Each row holds an object name and the caption expected once key markers are removed. The lookup
// is by object name at run time, so a control whose name no longer matches its member fails here
// although the program still compiles.
void WindowsTest::controlsHaveTheirNamesAndCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The blanks at both ends belong to the caption; the comparison is exact.
    QTest::newRow("split command") << "ToolButton1"
                                   << " Abrir un fichero para DIVIDIR... ";
    QTest::newRow("join command") << "ToolButton2"
                                  << " Abrir partes para JUNTAR... ";
    QTest::newRow("about command") << "ToolButton3"
                                   << "Sobre Zelko... / Ayuda";
    QTest::newRow("size title") << "Label12"
                                << "Tamaño de las partes";
    QTest::newRow("preset") << "RadioButton1"
                            << "Diskette (1,38 Mb)";
    QTest::newRow("custom") << "cpersonalizada"
                            << "Personalizada...";
    QTest::newRow("megabytes") << "cmbytes"
                               << "1,38";
    QTest::newRow("kilobytes") << "cmb"
                               << "1400";
    QTest::newRow("same folder") << "cguardar1"
                                 << "Guardar los archivos resultantes en el mismo directorio";
    QTest::newRow("pieces label") << "Label5"
                                  << "Partes resultantes...";
    QTest::newRow("split") << "Button1"
                           << "Dividir >>";
    QTest::newRow("original") << "Label11"
                              << "Fichero original";
    QTest::newRow("kb") << "tamanyo"
                        << "0000";
    QTest::newRow("mb") << "tamanyo2"
                        << "0000";
    QTest::newRow("join file") << "Label9"
                               << "Fichero";
    QTest::newRow("join pieces") << "Label6"
                                 << "Partes:";
    QTest::newRow("join size") << "Label10"
                               << "Fichero resultante (MB)";
    QTest::newRow("join result") << "resmb"
                                 << "0";
    QTest::newRow("delete") << "celiminar"
                            << "Eliminar las partes originales";
    QTest::newRow("join same folder") << "cguardar2"
                                      << "Guardar el archivo resultante en el mismo directorio";
    QTest::newRow("join") << "Button3"
                          << "Juntar >>";
    QTest::newRow("join selection") << "Bj"
                                    << "Juntar ficheros...";
    QTest::newRow("version") << "Label2"
                             << "ZelkO v1.5";
    QTest::newRow("ok") << "Button2"
                        << "Ok";
}

void WindowsTest::controlsHaveTheirNamesAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // findChild() searches the whole tree below the main window and returns null when nothing has
    // that name, which the next check reports together with the name.
    QWidget* widget = form1_->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QString text;
    // Text is read through three unrelated base classes; QAbstractButton covers the tool, push,
    // radio and check buttons. A control of another kind leaves the text empty and fails the
    // comparison with its caption.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        text = edit->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    }
    // The captions are the design's; a "&" before a letter only marks its key.
    QCOMPARE(text.remove(QRegularExpression(QStringLiteral("&(?!&)"))), caption);
}

// The first half clicks with the mouse, which also proves that the buttons are wired to their
// handlers; the second half calls the handlers directly. Panels are shown by hand beforehand so
// that hiding them can be observed.
void WindowsTest::toolbarCommandsSwitchPanels() {
    QTest::mouseClick(form1_->ToolButton3, Qt::LeftButton);
    QVERIFY(form1_->pcredit->isVisible());
    QVERIFY(!form1_->ToolBar1->isVisible());
    QTest::mouseClick(form1_->Button2, Qt::LeftButton);
    QVERIFY(!form1_->pcredit->isVisible());
    QVERIFY(form1_->ToolBar1->isVisible());
    QVERIFY(!form1_->Panel1->isVisible());
    QVERIFY(!form1_->Panel2->isVisible());

    // The selections are cancelled: each hides its panel again.
    form1_->Panel2->show();
    // No file is queued in openAnswers, so the file dialog ends without a choice. Panel2 belongs
    // to the other command and must be hidden all the same.
    form1_->ToolButton1Click();
    QVERIFY(!form1_->Panel1->isVisible());
    QVERIFY(!form1_->Panel2->isVisible());
    // One dialog has been shown so far, so there is one filter; the join command below brings the
    // count to two.
    QCOMPARE(dialogs_->filters, QStringList{QStringLiteral("Todos los archivos (*)")});
    form1_->Panel1->show();
    form1_->ToolButton2Click();
    QVERIFY(!form1_->Panel1->isVisible());
    QVERIFY(!form1_->Panel2->isVisible());
    QCOMPARE(dialogs_->filters.size(), 2);
    form1_->ToolButton3Click();
    QVERIFY(!form1_->Panel1->isVisible());
    QVERIFY(!form1_->Panel2->isVisible());
    QVERIFY(form1_->pcredit->isVisible());
    form1_->Button2Click();
    QVERIFY(!form1_->pcredit->isVisible());
}

void WindowsTest::aboutPanelShowsLogoGuideAndNoWebSite() {
    QTest::mouseClick(form1_->ToolButton3, Qt::LeftButton);
    QCOMPARE(form1_->Image1->pixmap().size(), QSize(173, 91));
    const QString guide = form1_->Memo1->toPlainText();
    QVERIFY(
        guide.startsWith(QStringLiteral("Zelko v1.5 << Guía de Uso >> guía número 001-1203\n")));
    for (const char* heading :
         {"0 -- Sobre esta guía", "1 -- FAQ (preguntas frecuentes)", "2 -- VERSIONES",
          "3 -- REQUERIMIENTOS", "4 -- FUNCIONAMIENTO BÁSICO (versión 1.5)", "5 -- Créditos-Web"}) {
        // The headings are narrow literals with accented letters, hence fromUtf8(). The second
        // argument makes a failure print the heading that is missing.
        QVERIFY2(guide.contains(QString::fromUtf8(heading)), heading);
    }
    QVERIFY(form1_->Memo1->isReadOnly());
    QVERIFY(!form1_->Memo2->isEnabled());

    // The program publishes no web site: the address field is empty and a
    // click on it opens nothing.
    QCOMPARE(form1_->Edit1->text(), QString());
    // Stands in for the desktop's browser, so a click that did open an address would be recorded
    // here instead of starting a program.
    UrlCatcher catcher;
    for (const QString& scheme : {QStringLiteral("https"), QStringLiteral("http")}) {
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    QTest::mouseClick(form1_->Edit1, Qt::LeftButton);
    // Handlers are global to the process, so they are removed before the comparison: a failing
    // QCOMPARE returns at once, and the handlers would then point to a destroyed catcher.
    for (const QString& scheme : {QStringLiteral("https"), QStringLiteral("http")}) {
        QDesktopServices::unsetUrlHandler(scheme);
    }
    QCOMPARE(catcher.opened, QList<QUrl>());
}

void WindowsTest::splitPanelDocksItsStrips() {
    form1_->Panel1->show();
    // Lets the event loop run once, so pending layout and resize events are applied before the
    // geometry is read.
    QTest::qWait(0);
    const QRect panel = form1_->Panel1->contentsRect();
    QCOMPARE(form1_->Panel4->height(), 52);
    // QRect::bottom() is the last row inside the rectangle, so two rectangles that share their
    // lower edge have the same bottom().
    QCOMPARE(form1_->Panel4->geometry().bottom(), panel.bottom());
    QCOMPARE(form1_->Panel4->width(), panel.width());
    QCOMPARE(form1_->Panel3->width(), 240);
    // The strips touch without a gap or an overlap: a Panel3 whose last row is 299 needs a Panel4
    // that starts on row 300.
    QCOMPARE(form1_->Panel3->geometry().bottom() + 1, form1_->Panel4->geometry().top());
    // After a resize the lower strip must keep its height of 52 and follow the panel's new lower
    // edge.
    form1_->resize(700, 450);
    QTest::qWait(0);
    QCOMPARE(form1_->Panel4->height(), 52);
    QCOMPARE(form1_->Panel4->geometry().bottom(), form1_->Panel1->contentsRect().bottom());
}

void WindowsTest::chooserOkSetsTheFolderWithItsSeparator_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // The root already ends with its separator; appending one blindly would give "//".
    QTest::newRow("root keeps its one separator") << "/"
                                                  << "/";
    QTest::newRow("folder gets a separator") << "/tmp"
                                             << "/tmp/";
}

void WindowsTest::chooserOkSetsTheFolderWithItsSeparator() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    form2_->selectFolder(folder);
    // The chooser reports the folder as it was selected. The separator appears only in dirsalida,
    // where a file name can be appended directly.
    QCOMPARE(form2_->selectedPath(), folder);
    QTest::mouseClick(form2_->ToolButton1, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(state_->dirsalida), expected);
}

void WindowsTest::chooserClosedOtherwiseLeavesTheFolder() {
    // A known value from before, so the test can tell "left alone" from "written again": selecting
    // /tmp must not reach the state unless the chooser is accepted.
    state_->dirsalida = "/home/ana/";
    form2_->show();
    form2_->selectFolder(QStringLiteral("/tmp"));
    form2_->reject();
    QCOMPARE(state_->dirsalida, std::string("/home/ana/"));
}

void WindowsTest::chooserShowsTheSelectedPath() {
    // The home folder is selected the first time.
    QCOMPARE(form2_->selectedPath(), QDir::homePath());
    form2_->selectFolder(QStringLiteral("/tmp"));
    QCOMPARE(form2_->statusText(), QStringLiteral("/tmp"));
    // Showing the window blanks the status text that the selection before it had set.
    form2_->show();
    QCOMPARE(form2_->statusText(), QString());
    form2_->hide();
}

void WindowsTest::chooserCreatesAFolderAndSelectsIt() {
    test::TempDir dir;
    form2_->selectFolder(QString::fromStdString(dir.path()));
    // Queued before the click, because the click is what asks for the new folder's name.
    dialogs_->textAnswers << QStringLiteral("Nueva carpeta");
    QTest::mouseClick(form2_->ToolButton2, Qt::LeftButton);
    const QString created = QString::fromStdString(dir.file("Nueva carpeta"));
    QVERIFY(QFileInfo(created).isDir());
    QCOMPARE(form2_->selectedPath(), created);
    QCOMPARE(form2_->statusText(), created);
    // Success is silent; a message here would mean the creation was refused.
    QVERIFY(dialogs_->messages.isEmpty());
}

// The second column is a part of the message that tells the reasons apart. A name made of blanks
// counts as empty, a slash would reach into another folder and ".." is the parent folder.
void WindowsTest::chooserRefusesBadFolderNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << ""
                           << "vacío";
    QTest::newRow("blank") << "   "
                           << "vacío";
    QTest::newRow("slash") << "a/b"
                           << "\"/\"";
    QTest::newRow("parent") << ".."
                            << "\"..\"";
}

void WindowsTest::chooserRefusesBadFolderNames() {
    QFETCH(QString, name);
    QFETCH(QString, why);
    test::TempDir dir;
    form2_->selectFolder(QString::fromStdString(dir.path()));
    dialogs_->textAnswers << name;
    form2_->ToolButton2Click();
    QCOMPARE(dialogs_->messages.size(), 1);
    QVERIFY2(dialogs_->messages[0].contains(why), qPrintable(dialogs_->messages[0]));
    // A refused name leaves no folder behind, and the selection stays on the parent so that the
    // user can try again.
    QVERIFY(dir.names().empty());
    QCOMPARE(form2_->selectedPath(), QString::fromStdString(dir.path()));
}

// Queues the path as the file dialog's answer, clicks the split command and types the piece size
// in kilobytes. The size is divided as an integer, so callers pass multiples of 1024: 2048 is
// typed as 2, while 1536 would be typed as 1.
void WindowsTest::prepareSplit(const std::string& path, std::int64_t, std::int64_t pieceSize) {
    dialogs_->openAnswers << QString::fromStdString(path);
    QTest::mouseClick(form1_->ToolButton1, Qt::LeftButton);
    // A failure here is recorded but returns only from this helper; the calling test goes on.
    QVERIFY(form1_->Panel1->isVisible());
    // Empties the field first, so that the typed digits are not added to the number already there.
    form1_->cmb->selectAll();
    QTest::keyClick(form1_->cmb, Qt::Key_Delete);
    QTest::keyClicks(form1_->cmb, QString::number(pieceSize / 1024));
}

void WindowsTest::splitWritesExactPiecesAndSaysSo() {
    test::TempDir dir;
    // Three full pieces of 1 MiB and 5 bytes more, so the fourth piece is a short one.
    const std::int64_t size = 3 * 1024 * 1024 + 5;
    const auto bytes = test::patternBytes(size);
    test::writeBytes(dir.file("win.exe"), bytes);
    prepareSplit(dir.file("win.exe"), size, 1024 * 1024);

    QTest::mouseClick(form1_->Button1, Qt::LeftButton);

    QCOMPARE(dialogs_->errors, QStringList());
    QCOMPARE(dialogs_->messages,
             QStringList{QString::fromStdString("Fichero " + dir.file("win.exe") +
                                                " partido correctamente en 4 partes\n"
                                                "Las partes están en la carpeta " +
                                                dir.path())});
    // The success message also went through the result dialog. No answer to open the folder was
    // queued, so none was opened.
    QCOMPARE(dialogs_->results, dialogs_->messages);
    QCOMPARE(dialogs_->openedFolders, QStringList());
    for (int i = 1; i <= 4; ++i) {
        const auto piece = test::readBytes(dir.file(ownPieceName("win.exe", i, 4)));
        // For i = 4 the slice starts at 3145728 and min() stops it at the file's 3145733 bytes,
        // which leaves 5. Without min() the range would run past the end of the vector.
        const std::int64_t from = (i - 1) * 1024 * 1024;
        QCOMPARE(piece, std::vector<char>(bytes.begin() + from,
                                          bytes.begin() + std::min(size, from + 1024 * 1024)));
    }
    // The source and its four pieces; a temporary file left behind would make it more.
    QCOMPARE(dir.names().size(), size_t{5});
    QVERIFY(form1_->isEnabled());
    QCOMPARE(form1_->windowTitle(), QStringLiteral("Zelko v1.50"));
    QVERIFY(!form1_->Panel1->isVisible());
    QCOMPARE(state_->dirsalida, dir.dir());
    QCOMPARE(state_->nombrebase, std::string("win.exe"));
    // The chooser was not run: cguardar1 is left as it starts, which puts the pieces next to the
    // source.
    QCOMPARE(dialogs_->modalCount, 0);
}

void WindowsTest::splitIntoAChosenFolder() {
    test::TempDir source;
    test::TempDir output;
    test::writeBytes(source.file("datos.zip"), test::patternBytes(2048));
    prepareSplit(source.file("datos.zip"), 2048, 1024);
    // With cguardar1 unchecked the split asks the folder chooser first.
    form1_->cguardar1->setChecked(false);
    // Runs while the chooser is modal and plays the user. The cast relies on the dialog being the
    // TForm2 handed over in init(); it is the one dialog this test runs, as modalCount confirms.
    dialogs_->onModal = [&](QDialog& dialog) {
        auto& chooser = static_cast<TForm2&>(dialog);
        chooser.selectFolder(QString::fromStdString(output.path()));
        chooser.ToolButton1Click();
    };
    // "Abrir carpeta" shows the folder the pieces went to, not the source's.
    dialogs_->openFolderAnswers << true;
    QTest::mouseClick(form1_->Button1, Qt::LeftButton);
    QCOMPARE(dialogs_->modalCount, 1);
    QCOMPARE(output.names(), (std::vector<std::string>{"datos.zip001-2", "datos.zip002-2"}));
    QCOMPARE(source.names(), std::vector<std::string>{"datos.zip"});
    QCOMPARE(state_->dirsalida, output.dir());
    // value(0) gives an empty string when no result was recorded, so a missing message fails the
    // check instead of stopping the program.
    QVERIFY(dialogs_->results.value(0).endsWith(
        QString::fromStdString("\nLas partes están en la carpeta " + output.path())));
    QCOMPARE(dialogs_->openedFolders,
             QStringList{QString::fromStdString("file://" + output.dir())});
    // With the first piece selected where the file manager can.
    QCOMPARE(dialogs_->selectedUrls,
             QStringList{QString::fromStdString("file://" + output.file("datos.zip001-2"))});
}

void WindowsTest::splitWithTheChooserClosedGoesNextToTheSource() {
    test::TempDir source;
    test::writeBytes(source.file("f.bin"), test::patternBytes(3000));
    prepareSplit(source.file("f.bin"), 3000, 2048);
    form1_->cguardar1->setChecked(false);
    // No onModal handler is set, so the chooser ends without a choice and the 3000 bytes are cut
    // next to the source, into pieces of 2048 and 952.
    QTest::mouseClick(form1_->Button1, Qt::LeftButton);
    QCOMPARE(dialogs_->modalCount, 1);
    QCOMPARE(source.names(), (std::vector<std::string>{"f.bin", "f.bin001-2", "f.bin002-2"}));
}

void WindowsTest::splitRefusesAPartLargerThanTheFile_data() {
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QString>("message");
    // 3584 bytes against pieces of 4096. The two differ by less than a kilobyte, so a comparison
    // in kilobytes rounded up would take them as equal.
    QTest::newRow("larger") << qint64{3 * 1024 + 512}
                            << QStringLiteral(
                                   "El tamaño de las partes no puede ser mayor que el "
                                   "fichero original. Cambie el tamaño");
    // Not "too large": there is nothing to cut.
    QTest::newRow("empty") << qint64{0} << QStringLiteral("está vacío: no hay nada que dividir");
}

void WindowsTest::splitRefusesAPartLargerThanTheFile() {
    QFETCH(qint64, fileSize);
    QFETCH(QString, message);
    test::TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(fileSize));
    prepareSplit(dir.file("f"), fileSize, 4 * 1024);
    QTest::mouseClick(form1_->Button1, Qt::LeftButton);
    QCOMPARE(dialogs_->messages.size(), 1);
    QVERIFY2(dialogs_->messages[0].endsWith(message), qPrintable(dialogs_->messages[0]));
    // The panel stays open and the window enabled, so the size can be corrected without choosing
    // the file again.
    QVERIFY(form1_->Panel1->isVisible());
    QVERIFY(form1_->isEnabled());
    QCOMPARE(dir.names(), std::vector<std::string>{"f"});
}

void WindowsTest::failedSplitReportsLeavesNothingAndEnablesTheWindow() {
    test::TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(5000));
    // 5000 bytes in pieces of 1024 need five, and a folder already has the second one's name, so
    // the split cannot create it.
    std::filesystem::create_directory(dir.file("f002-5"));
    prepareSplit(dir.file("f"), 5000, 1024);
    QTest::mouseClick(form1_->Button1, Qt::LeftButton);
    QCOMPARE(dialogs_->errors.size(), 1);
    QVERIFY2(dialogs_->errors[0].startsWith(QString::fromStdString(
                 "No se puede crear el fichero " + dir.file("f002-5") + ": Es una carpeta")),
             qPrintable(dialogs_->errors[0]));
    QVERIFY(dialogs_->messages.isEmpty());
    // No piece is left under its name, and the folder that was in the way is still there.
    QCOMPARE(dir.names(), (std::vector<std::string>{"f", "f002-5"}));
    QVERIFY(form1_->isEnabled());
    QCOMPARE(form1_->windowTitle(), QStringLiteral("Zelko v1.50"));
}

// Both Q_OBJECT classes are defined in a .cpp file, so the moc output has to be included below,
// after them; without it their meta-objects are missing when linking.
ZELKO_WINDOW_TEST_MAIN(WindowsTest)

#include "WindowsTest.moc"
