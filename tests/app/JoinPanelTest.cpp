/*
 * Drives the main form's join controls with simulated mouse clicks and checks both what the user
 * is told and what ends up on disk. A test writes a set of pieces into a temporary folder, chooses
 * a piece through chooseForJoin(), usually clicks Button3, then compares the recorded dialogs and
 * the folder's contents. The shared state is the fixture, the folder and the form pointer, which
 * init() builds anew. Scripted dialog answers have to be queued before the click that uses them,
 * because the click's handler runs before mouseClick() returns. Expected texts are compared in
 * Spanish, often whole, so a change of wording in the program shows up here.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "fileio/SetLock.h"
#include "format/PieceNames.h"
#include "split/SplitEngine.h"
#include "support/Crc.h"
#include "support/FolderSnapshot.h"
#include "support/FormFixture.h"
#include "support/HachaSet.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "tests/format/Par2Sets.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

using namespace zelko;
using test::FormFixture;

// The join panel through its real widgets: the selection of a piece, both
// engines, the delete option and the output folder.
class JoinPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each row of a
    // data-driven one, so no row sees the files or dialog records of the row before.
    void init();
    // Destroys the form while its folder still exists, since dir_ is only replaced by the next
    // init(). From here until then form_ points to a destroyed form.
    void cleanup() { fixture_.reset(); }

    // Qt Test does not run a slot whose name ends in _data as a test: it calls it to fill the
    // table that the slot of the same name reads with QFETCH. The two names must therefore change
    // together.
    void selectionShowsTheSet_data();
    void selectionShowsTheSet();
    void chooserListsThePiecesOfEveryKind();
    void refusedSelectionsHideThePanel_data();
    void refusedSelectionsHideThePanel();
    void cancellingStillShowsTheState();
    void choosingAPieceOnlyReads();
    void staleSizeAfterAMissingFirstPiece();

    void ownJoinAsAPersonDoesIt();
    void ownJoinIntoAChosenFolderAndDeletingThePieces();
    void ownJoinWithTheChooserClosedUsesThePiecesFolder();
    void piecesThatCannotBeDeletedAreAWarningAfterTheSuccess();
    void aClosedChooserKeepsTheFolderAnEarlierSplitChose();
    void ownJoinRefusesAMissingPieceWithTwoMessages();
    void aMissingPieceIsRebuiltFromTheRecoveryData();
    void hachaJoinKeepsThePanelAndCanRunAgain();
    void hachaJoinNamesAMissingPiece();
    void cancellingAJoinLeavesNoOutputAndKeepsThePieces();
    void otherSplittersSetsJoinFromThePanel_data();
    void otherSplittersSetsJoinFromThePanel();
    void aBarePrefixAsksForTheOutputName();
    void aFullLastPieceAsksBeforeJoining();
    void aDamagedPieceIsNamedAndNothingIsWritten();
    void aBadChecksumFileAsksBeforeJoiningUnchecked();
    void anExistingFileWithTheOutputsNameIsReplacedOnlyWhenTheUserSaysSo();
    void aCrcFileThatNamesItselfIsNeverWrittenOverNorDeleted();

private:
    // Splits data into own pieces of pieceSize; returns piece `chosen`'s path.
    std::string ownSet(const std::string& name, const std::vector<char>& data,
                       std::int64_t pieceSize, int chosen = 1);
    // The success message of a join of a set with no checksum file.
    static QString joined(int pieces, const std::string& output) {
        // Tests compare this with the whole message, so it fits only a set with no checksum or
        // recovery data beside it. For example, joined(2, path) starts with "2 ficheros juntados
        // correctamente en " and the path, then says on a second line that nothing was checked.
        return QString::fromStdString(
            std::to_string(pieces) + " ficheros juntados correctamente en " + output +
            "\nSin comprobar: no hay fichero de sumas junto a las partes");
    }
    // The path is queued first because the click opens the file chooser and takes its answer at
    // once. An empty path plays a user who closes the chooser without choosing.
    void chooseForJoin(const std::string& path) {
        fixture_->dialogs.openAnswers << QString::fromStdString(path);
        QTest::mouseClick(form_->ToolButton2, Qt::LeftButton);
    }

    // Owns the form that form_ points into, so the two must be set together and form_ must not be
    // used after the fixture is reset.
    std::unique_ptr<FormFixture> fixture_;
    std::unique_ptr<test::TempDir> dir_;
    TForm1* form_ = nullptr;
};

// A failed check here makes Qt Test skip the test function, so no test sends clicks to a window
// that never appeared.
void JoinPanelTest::init() {
    // Set before the form is built, because a widget takes the default locale when it is
    // constructed. The hacha row of selectionShowsTheSet needs it: its size is expected as "2,44",
    // with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    fixture_ = std::make_unique<FormFixture>();
    dir_ = std::make_unique<test::TempDir>();
    form_ = &fixture_->form1;
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// Counts `chosen` from 1, as the piece names do, while the vector counts from 0: chosen = 7
// returns pieces[6]. There is no range check, so a caller must ask for a piece that data.size()
// and pieceSize really produce.
std::string JoinPanelTest::ownSet(const std::string& name, const std::vector<char>& data,
                                  std::int64_t pieceSize, int chosen) {
    // Only pieces are written under the set's name, which leaves the output's own name free. A
    // join then meets no existing file and has no reason to ask about replacing one.
    const auto pieces = test::writeOwnSet(*dir_, name, data, pieceSize);
    // The original stays beside its pieces under another name.
    test::writeBytes(dir_->file(name + ".original"), data);
    return pieces[chosen - 1];
}

// The kind column is the index expected in the tipof group: 0 for own sets and 1 for Hacha here,
// with 2 and 3 for the numbered and lettered sets tested further down.
void JoinPanelTest::selectionShowsTheSet_data() {
    QTest::addColumn<bool>("hacha");
    QTest::addColumn<qlonglong>("size");
    QTest::addColumn<qlonglong>("pieceSize");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<QString>("megabytes");
    // 3 * 1024 * 1024 - 10 bytes is 2.99999 megabytes, so the expected "3" pins the rounding as
    // well as the unit. The pieces are 1 megabyte each, which makes three, the last 10 bytes
    // short.
    QTest::newRow("own, any piece")
        << false << 3LL * 1024 * 1024 - 10 << 1024LL * 1024 << 0 << 3 << "3";
    QTest::newRow("own, exactly one megabyte")
        << false << 1024LL * 1024 << 512LL * 1024 << 0 << 2 << "1";
    // 2500 / 1024 is 2.4414, shown with two decimals as "2,44". Pieces of 1000 kilobytes give
    // three: 1000, 1000 and 500.
    QTest::newRow("hacha") << true << 2500LL * 1024 << 1000LL * 1024 << 1 << 3 << "2,44";
}

void JoinPanelTest::selectionShowsTheSet() {
    QFETCH(bool, hacha);
    QFETCH(qlonglong, size);
    QFETCH(qlonglong, pieceSize);
    QFETCH(int, kind);
    QFETCH(int, pieces);
    QFETCH(QString, megabytes);
    const auto data = test::patternBytes(size);
    // The Hacha set is chosen by its first piece and the own set by its second, so the own rows
    // also show that a piece from the middle of a set is enough to read the set's name, count and
    // size.
    const std::string chosen =
        hacha ? test::writeHachaSet(*dir_, "datos.zip", "datos.zip", data, pieceSize)[0]
              : ownSet("datos.zip", data, pieceSize, 2);
    chooseForJoin(chosen);
    QVERIFY(form_->Panel2->isVisible());
    QCOMPARE(form_->tipof->itemIndex(), kind);
    QCOMPARE(form_->nombref2->text(), QStringLiteral("datos.zip"));
    QCOMPARE(form_->partes2->value(), pieces);
    QCOMPARE(form_->resmb->text(), megabytes);
    QCOMPARE(fixture_->dialogs.filters.size(), 1);
    // Section 1 onwards is what follows the first ";;", so this checks that exactly one filter
    // comes after the one for pieces, and that it shows all files.
    QCOMPARE(fixture_->dialogs.filters.front().section(QStringLiteral(";;"), 1),
             QStringLiteral("Todos los ficheros (*)"));
}

// Takes the filter the chooser was given and matches names against it, so the test follows the
// patterns themselves and not their exact text. The chooser is closed without an answer, as only
// its filter matters.
void JoinPanelTest::chooserListsThePiecesOfEveryKind() {
    fixture_->dialogs.openAnswers << QString();
    QTest::mouseClick(form_->ToolButton2, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.filters.size(), 1);
    const QString pieces = fixture_->dialogs.filters.front().section(QStringLiteral(";;"), 0, 0);
    QVERIFY(pieces.startsWith(QStringLiteral("Partes (")));
    // Turns "Partes (a b c)" into the list a, b, c: the text after the first parenthesis, less the
    // closing one, split at spaces. This holds only while no pattern contains a space.
    const QStringList patterns = pieces.section(QChar('('), 1).chopped(1).split(QChar(' '));
    const auto listed = [&patterns](const QString& name) {
        return std::any_of(patterns.begin(), patterns.end(), [&name](const QString& pattern) {
            // fromWildcard() anchors the expression, so a pattern has to match the whole name.
            // Without that, "video.mkv.sha256" could pass because some part of it looked like a
            // piece.
            return QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive)
                .match(name)
                .hasMatch();
        });
    };
    for (const char* piece : {"video.mkv001-3", "video.mkv012-120", "datos.zip.0", "datos.zip.17",
                              "disco.iso.001", "disco.iso.1000", "copia.7z.002", "xaa", "x07"}) {
        QVERIFY2(listed(QString::fromUtf8(piece)), piece);
    }
    // Ordinary files, a checksum list and a recovery file must match no pattern at all, which
    // keeps the patterns from growing so wide that the filter stops filtering.
    for (const char* other : {"datos.bin", "informe.pdf", "video.mkv.sha256", "datos.par2"}) {
        QVERIFY2(!listed(QString::fromUtf8(other)), other);
    }
}

// The kind column is the index tipof must show after the refusal, and the message differs with how
// far the name was recognised: names that fit no known set get notASet, while a name that looks
// like an own or a Hacha piece gets the message for that kind.
void JoinPanelTest::refusedSelectionsHideThePanel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString notOwn =
        QStringLiteral("El fichero que ha elegido no es un fichero creado con Zelko");
    const QString notHacha =
        QStringLiteral("El fichero que ha elegido no es un fichero creado con Hacha");
    const QString notASet = QStringLiteral(
        "El fichero que ha elegido no es una parte de ningún conjunto que Zelko sepa juntar "
        "(Zelko, Hacha, numeradas .001, GNU split)");
    QTest::newRow("a later Hacha piece without its first") << "datos.zip.1"
                                                           << "x" << 0 << notASet;
    QTest::newRow("two zeros is not a first piece") << "DATOS.ZIP.00"
                                                    << "x" << 0 << notASet;
    // The name has the form of an own piece, a three-digit number and a count, but the count is
    // 1000, one above the limit. So the answer is the message about own files and not the one
    // about unknown sets.
    QTest::newRow("a count above 999") << "f001-1000"
                                       << "x" << 0 << notOwn;
    QTest::newRow("a .0 without a header") << "datos.zip.0"
                                           << "hola" << 1 << notHacha;
    // The content has a header followed by ten bytes of data, so the output name is what is under
    // test: "../x" would place the joined file outside the folder of the pieces.
    QTest::newRow("a header naming another folder")
        << "trampa.0" << QString::fromStdString(test::hachaHeader("../x", 10, 5) + "0123456789")
        << 1 << notHacha;
}

void JoinPanelTest::refusedSelectionsHideThePanel() {
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(int, kind);
    QFETCH(QString, message);
    const std::string path = dir_->file(name.toStdString());
    // The content travels through a QString column and comes back as UTF-8, so a row can only hold
    // bytes that are valid UTF-8; others would be changed on the way to the file.
    const std::string bytes = content.toStdString();
    test::writeBytes(path, std::vector<char>(bytes.begin(), bytes.end()));
    chooseForJoin(path);
    QCOMPARE(fixture_->dialogs.messages, QStringList{message});
    QVERIFY(!form_->Panel2->isVisible());
    QCOMPARE(form_->tipof->itemIndex(), kind);
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

void JoinPanelTest::cancellingStillShowsTheState() {
    // The panel is shown by hand first, so that finding it hidden proves the cancelled choice hid
    // it. The widgets are still filled from the state: the name and the count 4 appear, and a
    // total size of 0 is shown as empty text, not as "0".
    fixture_->state.nombreorig = "previo.iso";
    fixture_->state.numpartes = 4;
    fixture_->state.tamtotal = 0;
    form_->Panel2->show();
    chooseForJoin("");
    QVERIFY(!form_->Panel2->isVisible());
    QCOMPARE(form_->nombref2->text(), QStringLiteral("previo.iso"));
    QCOMPARE(form_->partes2->value(), 4);
    QCOMPARE(form_->resmb->text(), QString());
}

// A record beside the pieces, in the form the program once trusted, naming
// a file of the user's: choosing a piece tells of it and changes no file.
void JoinPanelTest::choosingAPieceOnlyReads() {
    const std::string chosen = ownSet("f", test::patternBytes(3000), 1000, 2);
    test::writeBytes(dir_->file("important.txt"), {'m', 'i', 'o'});
    const std::string record = dir_->file(".zelko-run-" + SetLock::hashOf("f"));
    const std::string text = "zelko-run 1 66\nt 696d706f7274616e742e747874\n";
    test::writeBytes(record, std::vector<char>(text.begin(), text.end()));
    // Taken after the last file is written, so any difference found later comes from choosing the
    // piece.
    const test::FolderSnapshot before = test::snapshotOf(dir_->path());
    chooseForJoin(chosen);
    const test::FolderSnapshot after = test::snapshotOf(dir_->path());
    QVERIFY2(before == after, test::differences(before, after).c_str());
    QVERIFY(form_->Panel2->isVisible());
    QCOMPARE(fixture_->dialogs.messages.size(), 1);
    QVERIFY(fixture_->dialogs.messages[0].contains(QString::fromStdString(record)));
}

// The first choice leaves "2" in the size box, for 2 megabytes. The second set has only its piece
// 5 of 7, and that name is enough for "otro" and 7, but not for a total size, so the box keeps the
// earlier value. The test pins this.
void JoinPanelTest::staleSizeAfterAMissingFirstPiece() {
    const auto data = test::patternBytes(2 * 1024 * 1024);
    chooseForJoin(test::writeHachaSet(*dir_, "h.bin", "h.bin", data, 1024 * 1024)[0]);
    QCOMPARE(form_->resmb->text(), QStringLiteral("2"));
    test::writeBytes(dir_->file("otro005-7"), test::patternBytes(10));
    chooseForJoin(dir_->file("otro005-7"));
    QCOMPARE(form_->tipof->itemIndex(), 0);
    QCOMPARE(form_->partes2->value(), 7);
    QCOMPARE(form_->resmb->text(), QStringLiteral("2"));
    QCOMPARE(form_->nombref2->text(), QStringLiteral("otro"));
}

void JoinPanelTest::ownJoinAsAPersonDoesIt() {
    // One byte more than a piece holds, so the set has two pieces and the second is a single byte
    // long. This is the smallest remainder a join has to copy.
    const auto data = test::patternBytes(1443840 + 1);
    chooseForJoin(ownSet("win.exe", data, 1443840, 2));
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    QCOMPARE(fixture_->dialogs.messages, QStringList{joined(2, dir_->file("win.exe"))});
    QCOMPARE(test::readBytes(dir_->file("win.exe")), data);
    // After an own join the panel goes away, whereas hachaJoinKeepsThePanelAndCanRunAgain expects
    // it to stay after a Hacha join. The pieces remain here because celiminar is left unticked.
    QVERIFY(!form_->Panel2->isVisible());
    QVERIFY(form_->isEnabled());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Zelko v1.50"));
    QVERIFY(std::filesystem::exists(dir_->file("win.exe001-2")));
}

// Twelve pieces give the numbers two digits, and the set is chosen by piece 7. With celiminar
// ticked, the pieces must go from their own folder while the output appears in the other one.
void JoinPanelTest::ownJoinIntoAChosenFolderAndDeletingThePieces() {
    test::TempDir output;
    const auto data = test::patternBytes(12 * 1000);
    chooseForJoin(ownSet("doce.dat", data, 1000, 7));
    form_->cguardar2->setChecked(false);
    form_->celiminar->setChecked(true);
    // Plays the user inside the folder chooser that opens because cguardar2 is unticked. The cast
    // is valid only while TForm2 is the one modal dialog this join opens. The lambda holds
    // `output` by reference, so it may run only while this test does.
    fixture_->dialogs.onModal = [&](QDialog& dialog) {
        auto& chooser = static_cast<TForm2&>(dialog);
        chooser.selectFolder(QString::fromStdString(output.path()));
        chooser.ToolButton1Click();
    };
    // "Abrir carpeta" asks the desktop for the output's folder; a desktop
    // with nothing to show it with is told, after the success.
    fixture_->dialogs.openFolderAnswers << true;
    fixture_->dialogs.folderOpens = false;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.modalCount, 1);
    QCOMPARE(test::readBytes(output.file("doce.dat")), data);
    QCOMPARE(dir_->names(), std::vector<std::string>{"doce.dat.original"});
    QCOMPARE(fixture_->dialogs.results, QStringList{joined(12, output.file("doce.dat"))});
    QCOMPARE(fixture_->dialogs.openedFolders,
             QStringList{QString::fromStdString("file://" + output.dir())});
    QCOMPARE(fixture_->dialogs.selectedUrls,
             QStringList{QString::fromStdString("file://" + output.file("doce.dat"))});
    // The success message is entry 0 and the failure to open the folder entry 1. value(1) gives an
    // empty string when there is no second message, so the comparison fails cleanly where
    // operator[] would be out of range.
    QCOMPARE(fixture_->dialogs.messages.value(1),
             QString::fromStdString("No se puede abrir la carpeta " + output.path() +
                                    ": el escritorio no tiene con qué mostrarla"));
}

// Root passes ordinary permission checks, so a read-only folder would not stop the deletion. The
// immutable attribute stops root too, but setting it needs root and a file system that supports
// it, hence the two skips.
void JoinPanelTest::piecesThatCannotBeDeletedAreAWarningAfterTheSuccess() {
    if (::geteuid() != 0) {
        QSKIP("chattr +i needs root");
    }
    const auto data = test::patternBytes(3000);
    chooseForJoin(ownSet("tres.dat", data, 1000, 3));
    const std::string kept = dir_->file(ownPieceName("tres.dat", 2, 3));
    if (std::system(("chattr +i '" + kept + "' 2>/dev/null").c_str()) != 0) {
        QSKIP("this file system takes no chattr +i");
    }
    form_->celiminar->setChecked(true);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    // Cleared before the first comparison, because a failing QCOMPARE returns from the function at
    // once. The piece would then stay immutable and the temporary folder could not be removed.
    std::system(("chattr -i '" + kept + "'").c_str());
    QCOMPARE(fixture_->dialogs.messages, QStringList{joined(3, dir_->file("tres.dat"))});
    QCOMPARE(fixture_->dialogs.errors,
             QStringList{QString::fromStdString(
                 "El fichero se ha juntado, pero no se han podido borrar estas partes:\n"
                 "No se ha podido borrar " +
                 kept + ": Operación no permitida")});
    QCOMPARE(test::readBytes(dir_->file("tres.dat")), data);
    QVERIFY(form_->isEnabled());
}

void JoinPanelTest::ownJoinWithTheChooserClosedUsesThePiecesFolder() {
    const auto data = test::patternBytes(3000);
    chooseForJoin(ownSet("c.bin", data, 1000));
    form_->cguardar2->setChecked(false);
    // Without a remembered output folder, a chooser closed without a choice falls back to the
    // folder of the pieces. The next test covers the other case, where an earlier split has left a
    // folder behind.
    fixture_->state.dirsalida.clear();
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.modalCount, 1);
    QCOMPARE(test::readBytes(dir_->file("c.bin")), data);
}

void JoinPanelTest::aClosedChooserKeepsTheFolderAnEarlierSplitChose() {
    test::TempDir chosen;
    // A split into a chosen folder...
    test::writeBytes(dir_->file("x.bin"), test::patternBytes(3000));
    fixture_->chooseForSplit(dir_->file("x.bin"));
    FormFixture::retype(form_->cmb, QStringLiteral("1"));
    form_->cguardar1->setChecked(false);
    fixture_->dialogs.onModal = [&](QDialog& dialog) {
        auto& chooser = static_cast<TForm2&>(dialog);
        chooser.selectFolder(QString::fromStdString(chosen.path()));
        chooser.ToolButton1Click();
    };
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // 3000 bytes split at size "1" come out as three pieces in the chosen folder. This confirms
    // that the split really used that folder before the join relies on it.
    QCOMPARE(chosen.names().size(), size_t{3});
    // ...then a join whose chooser is closed writes there too.
    const auto data = test::patternBytes(2000);
    chooseForJoin(ownSet("y.bin", data, 1000));
    form_->cguardar2->setChecked(false);
    // Removes the callback that picked a folder during the split, so the second chooser closes
    // with no choice made. modalCount then reaches 2, one chooser for the split and one for the
    // join.
    fixture_->dialogs.onModal = nullptr;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.modalCount, 2);
    QCOMPARE(test::readBytes(chosen.file("y.bin")), data);
}

void JoinPanelTest::ownJoinRefusesAMissingPieceWithTwoMessages() {
    const auto data = test::patternBytes(500);
    chooseForJoin(ownSet("cinco", data, 100));
    // Removed after the choice, so the panel was filled from a complete set and it is the join
    // that has to notice the gap.
    std::filesystem::remove(dir_->file("cinco003-5"));
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    // The parentheses around the list are needed: the preprocessor does not treat braces as
    // grouping, so the comma between the two strings would otherwise split the macro's arguments.
    QCOMPARE(fixture_->dialogs.messages,
             (QStringList{QString::fromStdString("No existe la parte número 3 (fichero: " +
                                                 dir_->file("cinco003-5") + ") "),
                          QStringLiteral("Por favor, restaure el fichero para poder unir las "
                                         "partes")}));
    QVERIFY(!std::filesystem::exists(dir_->file("cinco")));
    QVERIFY(form_->Panel2->isVisible());
}

void JoinPanelTest::aMissingPieceIsRebuiltFromTheRecoveryData() {
    const auto data = test::patternBytes(500);
    ownSet("cinco", data, 100);
    test::Pieces pieces;
    // Collects names and bytes while all five pieces exist. The recovery data has to be made from
    // the complete set, so piece 3 is removed only after encodePieces() has run.
    for (int n = 1; n <= 5; ++n) {
        pieces.names.push_back(ownPieceName("cinco", n, 5));
        pieces.bytes.push_back(test::readBytes(dir_->file(pieces.names.back())));
    }
    test::encodePieces(*dir_, pieces, 1, {}, "cinco");
    std::filesystem::remove(dir_->file("cinco003-5"));
    chooseForJoin(dir_->file("cinco001-5"));
    QCOMPARE(form_->partes2->value(), 5);
    // Ticked so as to show that it has no effect here: once a piece had to be rebuilt, the join
    // keeps the remaining pieces and the recovery files, and the message says so.
    form_->celiminar->setChecked(true);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    QCOMPARE(fixture_->dialogs.questions, QStringList());
    QCOMPARE(fixture_->dialogs.messages,
             QStringList{QString::fromStdString(
                 "5 ficheros juntados correctamente en " + dir_->file("cinco") +
                 "\nComprobado con " + dir_->file("cinco.par2") +
                 " (MD5 de cada parte)\nLa parte número 3 (fichero: " + dir_->file("cinco003-5") +
                 ") faltaba y se ha reconstruido con los datos de recuperación\nNo se ha borrado "
                 "ninguna parte: se han reconstruido partes con los datos de recuperación, y las "
                 "partes y los ficheros de recuperación siguen como estaban")});
    QCOMPARE(test::readBytes(dir_->file("cinco")), data);
    // Eliminar deleted nothing, and the rebuilt piece is not put back.
    QCOMPARE(dir_->names(),
             (std::vector<std::string>{"cinco", "cinco.original", "cinco.par2", "cinco.vol0+1.par2",
                                       "cinco001-5", "cinco002-5", "cinco004-5", "cinco005-5"}));
}

void JoinPanelTest::hachaJoinKeepsThePanelAndCanRunAgain() {
    const auto data = test::patternBytes(2500);
    chooseForJoin(test::writeHachaSet(*dir_, "datos.zip", "datos.zip", data, 1000)[0]);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(test::readBytes(dir_->file("datos.zip")), data);
    QVERIFY(form_->Panel2->isVisible());
    QCOMPARE(fixture_->dialogs.messages.last(), joined(3, dir_->file("datos.zip")));
    // Again, deleting the pieces this time: the file the first join wrote
    // is replaced once the user says so.
    form_->celiminar->setChecked(true);
    // Queued only for the second click. The first join must ask nothing, and the later check that
    // questions holds a single entry covers both joins.
    fixture_->dialogs.yesNoAnswers << true;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.questions,
             QStringList{QString::fromStdString("Ya existe el fichero " + dir_->file("datos.zip") +
                                                ". ¿Desea reemplazarlo?")});
    QCOMPARE(fixture_->dialogs.messages.size(), 2);
    QCOMPARE(test::readBytes(dir_->file("datos.zip")), data);
    QCOMPARE(dir_->names(), std::vector<std::string>{"datos.zip"});
}

// Hacha names count from 0 but the message counts from 1, so the missing datos.zip.1 is reported
// as part number 2.
void JoinPanelTest::hachaJoinNamesAMissingPiece() {
    const auto data = test::patternBytes(2500);
    chooseForJoin(test::writeHachaSet(*dir_, "datos.zip", "datos.zip", data, 1000)[0]);
    std::filesystem::remove(dir_->file("datos.zip.1"));
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    // An incomplete set, as for own sets: the missing piece is named.
    QCOMPARE(fixture_->dialogs.messages,
             (QStringList{QString::fromStdString("No existe la parte número 2 (fichero: " +
                                                 dir_->file("datos.zip.1") + ") "),
                          QStringLiteral("Por favor, restaure el fichero para poder unir las "
                                         "partes")}));
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QVERIFY(!std::filesystem::exists(dir_->file("datos.zip")));
    QVERIFY(form_->isEnabled());
}

void JoinPanelTest::cancellingAJoinLeavesNoOutputAndKeepsThePieces() {
    const auto data = test::patternBytes(300 * 1000);
    chooseForJoin(ownSet("c.bin", data, 1000));
    form_->celiminar->setChecked(true);
    // Listed after the set and the .original file are written. Comparing names afterwards catches
    // both a partial output left behind and a piece deleted in spite of the cancellation.
    const auto before = dir_->names();
    // Has to be arranged before the click, since the join runs inside the click's handler and is
    // over when mouseClick() returns.
    FormFixture::cancelNextProgress();
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages, QStringList{QStringLiteral("Operación cancelada")});
    QCOMPARE(dir_->names(), before);
    QVERIFY(form_->isEnabled());
}

// Here `chosen` is an index from 0, unlike in ownSet(): 1 picks f.bin.002 and 2 picks d.tar.ac.
// Neither is the first piece, so the set has to be found from a later one.
void JoinPanelTest::otherSplittersSetsJoinFromThePanel_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("output");
    QTest::newRow("numbered") << QStringList{"f.bin.001", "f.bin.002", "f.bin.003"} << 1 << 2
                              << "f.bin";
    QTest::newRow("letters") << QStringList{"d.tar.aa", "d.tar.ab", "d.tar.ac"} << 2 << 3
                             << "d.tar";
}

void JoinPanelTest::otherSplittersSetsJoinFromThePanel() {
    QFETCH(QStringList, names);
    QFETCH(int, chosen);
    QFETCH(int, kind);
    QFETCH(QString, output);
    // 2500 bytes in slices of 1000 leave a last piece of 500. A last piece shorter than the others
    // marks the end of the set, which is why no question is expected;
    // aFullLastPieceAsksBeforeJoining covers the other case.
    const auto data = test::patternBytes(2500);
    std::vector<std::string> list;
    for (const QString& name : names) {
        list.push_back(name.toStdString());
    }
    const auto pieces = test::writeSlices(*dir_, data, 1000, list);
    chooseForJoin(pieces[chosen]);
    QVERIFY(form_->Panel2->isVisible());
    QCOMPARE(form_->tipof->itemIndex(), kind);
    QCOMPARE(form_->nombref2->text(), output);
    QCOMPARE(form_->partes2->value(), 3);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(test::readBytes(dir_->file(output.toStdString())), data);
    QVERIFY(fixture_->dialogs.questions.isEmpty());
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

// Without their suffixes "xaa" and "xab" leave only the prefix "x", so the output name has to come
// from the user. An empty answer refuses the selection with one message and hides the panel;
// choosing the same piece again with a name goes on to the join.
void JoinPanelTest::aBarePrefixAsksForTheOutputName() {
    const auto data = test::patternBytes(1500);
    const auto pieces = test::writeSlices(*dir_, data, 1000, {"xaa", "xab"});
    fixture_->dialogs.textAnswers << QString();
    chooseForJoin(pieces[1]);
    QVERIFY(!form_->Panel2->isVisible());
    QCOMPARE(fixture_->dialogs.messages.size(), 1);

    fixture_->dialogs.textAnswers << QStringLiteral("copia.iso");
    chooseForJoin(pieces[1]);
    QVERIFY(form_->Panel2->isVisible());
    QCOMPARE(form_->nombref2->text(), QStringLiteral("copia.iso"));
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(test::readBytes(dir_->file("copia.iso")), data);
}

void JoinPanelTest::aFullLastPieceAsksBeforeJoining() {
    // 2000 bytes fill both pieces exactly. These names carry no count, so a full last piece cannot
    // be told from a set that lacks its g.003, and the program asks.
    const auto data = test::patternBytes(2000);
    const auto pieces = test::writeSlices(*dir_, data, 1000, {"g.001", "g.002"});
    chooseForJoin(pieces[0]);
    fixture_->dialogs.yesNoAnswers << false;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.questions.size(), 1);
    QVERIFY(fixture_->dialogs.questions[0].contains(QStringLiteral("¿Juntar de todas formas?")));
    QVERIFY(!std::filesystem::exists(dir_->file("g")));
    QVERIFY(form_->Panel2->isVisible());

    // The refusal left the panel and its selection in place, so a second click is enough to be
    // asked again, with no new choice of a piece.
    fixture_->dialogs.yesNoAnswers << true;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(test::readBytes(dir_->file("g")), data);
}

void JoinPanelTest::aDamagedPieceIsNamedAndNothingIsWritten() {
    const auto data = test::patternBytes(3000);
    const auto pieces = test::writeOwnSet(*dir_, "foto.jpg", data, 1000);
    // The cd makes the list hold bare names, with no folder in them. The pattern foto.jpg0*
    // matches the pieces, foto.jpg001-3 and so on, but not the list being written.
    QCOMPARE(std::system(
                 ("cd '" + dir_->path() + "' && sha256sum foto.jpg0* > foto.jpg.sha256").c_str()),
             0);
    // One bit is flipped after the sums were taken. The piece keeps its size of 1000 bytes, so
    // only its checksum can give it away.
    auto damaged = test::readBytes(pieces[1]);
    damaged[500] ^= 1;
    test::writeBytes(pieces[1], damaged);

    chooseForJoin(pieces[0]);
    form_->celiminar->setChecked(true);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages,
             (QStringList{QString::fromStdString("La parte número 2 (fichero: " + pieces[1] +
                                                 ") está dañada: su suma de comprobación no "
                                                 "coincide"),
                          QStringLiteral("Por favor, restaure el fichero para poder unir las "
                                         "partes")}));
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    QVERIFY(!std::filesystem::exists(dir_->file("foto.jpg")));
    for (const auto& piece : pieces) {
        QVERIFY(std::filesystem::exists(piece));
    }
    QCOMPARE(test::readBytes(pieces[1]), damaged);
}

void JoinPanelTest::aBadChecksumFileAsksBeforeJoiningUnchecked() {
    const auto data = test::patternBytes(2500);
    const auto pieces = test::writeOwnSet(*dir_, "foto.jpg", data, 1000);
    // The text "no" is not a checksum line, so the list exists but cannot be used. The user has to
    // decide: declining writes nothing and keeps the panel, and accepting joins without the check.
    test::writeBytes(dir_->file("foto.jpg.sha256"), std::vector<char>{'n', 'o', '\n'});
    chooseForJoin(pieces[0]);

    fixture_->dialogs.yesNoAnswers << false;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.questions.size(), 1);
    QVERIFY(fixture_->dialogs.questions[0].contains(QStringLiteral("foto.jpg.sha256")));
    QVERIFY(fixture_->dialogs.questions[0].endsWith(
        QStringLiteral("¿Juntar las partes sin comprobarlas?")));
    QVERIFY(!std::filesystem::exists(dir_->file("foto.jpg")));
    QVERIFY(form_->Panel2->isVisible());

    fixture_->dialogs.yesNoAnswers << true;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(test::readBytes(dir_->file("foto.jpg")), data);
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

void JoinPanelTest::anExistingFileWithTheOutputsNameIsReplacedOnlyWhenTheUserSaysSo() {
    const auto data = test::patternBytes(3000);
    chooseForJoin(test::writeOwnSet(*dir_, "video.mp4", data, 1000)[1]);
    const std::vector<char> unrelated{'o', 't', 'r', 'o'};
    // Written after the piece was chosen, so the clash has to be noticed when Button3 is clicked
    // and not when the panel is filled.
    test::writeBytes(dir_->file("video.mp4"), unrelated);
    form_->celiminar->setChecked(true);
    // Includes the unrelated file and the pieces. With celiminar ticked, an equal list after the
    // refusal shows that no piece was deleted for a join that did not happen.
    const auto before = dir_->names();
    // "No" (also the default) joins nothing and keeps the panel.
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.questions,
             QStringList{QString::fromStdString("Ya existe el fichero " + dir_->file("video.mp4") +
                                                ". ¿Desea reemplazarlo?")});
    QCOMPARE(test::readBytes(dir_->file("video.mp4")), unrelated);
    QCOMPARE(dir_->names(), before);
    QVERIFY(fixture_->dialogs.messages.isEmpty());
    QVERIFY(form_->Panel2->isVisible());

    fixture_->dialogs.yesNoAnswers << true;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(test::readBytes(dir_->file("video.mp4")), data);
    QCOMPARE(dir_->names(), std::vector<std::string>{"video.mp4"});
}

// Builds a set whose output would be one of its own files. The join must stop before writing, and
// celiminar is ticked to show that the refusal also leaves the pieces and the .crc file in place.
void JoinPanelTest::aCrcFileThatNamesItselfIsNeverWrittenOverNorDeleted() {
    const auto data = test::patternBytes(2500);
    test::writeSlices(*dir_, data, 1000, {"v.001", "v.002", "v.003"});
    // Its 8-bit name is the pieces' stem; its UTF-8 name, the output's,
    // is the .crc file's own; its size and CRC-32 are the data's, so that
    // nothing but the name could stop the join.
    const std::string crc =
        "filename=v\r\nfilenameutf8=v.crc\r\nsize=2500\r\ncrc32=" + test::crc32Hex(data) + "\r\n";
    test::writeBytes(dir_->file("v.crc"), std::vector<char>(crc.begin(), crc.end()));
    chooseForJoin(dir_->file("v.002"));
    // Shows that the output name came from the filenameutf8 line and not from the stem "v" of the
    // pieces. Without this, the refusal below could have some other cause.
    QCOMPARE(form_->nombref2->text(), QStringLiteral("v.crc"));
    form_->celiminar->setChecked(true);
    const auto before = dir_->names();
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages,
             QStringList{QString::fromStdString(
                 "El fichero de salida " + dir_->file("v.crc") +
                 " es parte del conjunto: elija otro nombre u otra carpeta para el fichero "
                 "juntado")});
    QCOMPARE(dir_->names(), before);
    QCOMPARE(test::readBytes(dir_->file("v.crc")), std::vector<char>(crc.begin(), crc.end()));
}

// The class is defined in a .cpp file, so the code moc generates for it is included after it,
// where the class is already complete.
ZELKO_WINDOW_TEST_MAIN(JoinPanelTest)

#include "JoinPanelTest.moc"
