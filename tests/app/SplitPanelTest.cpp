/*
 * Checks that the form's size fields, size buttons and split button agree with one another and
 * with what lands on disk. A typical test writes a file in a temporary directory, hands its path
 * to the fixture's chooseForSplit, types or clicks, and then reads the widgets, the recorded
 * dialogs and the directory. Dialog answers and a cancellation are set up before the click that
 * uses them, because the results are read as soon as the click returns. Some tests also run
 * sha256sum, par2 or the terminal tool, so that the pieces are judged by something other than the
 * panel.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "format/PieceNames.h"
#include "support/Cli.h"
#include "support/FormFixture.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "ui/SpinEdit.h"

using namespace zelko;
using test::FormFixture;

// The split panel driven through its real widgets: the size fields, the
// preset, the file selection and "Dividir >>".
class SplitPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and around every data row, so each
    // row starts with a new window and an empty directory.
    void init();
    // Destroys the window but leaves dir_ alone, so the directory outlives the form that worked in
    // it until the next init replaces it.
    void cleanup() { fixture_.reset(); }

    void typingKilobytesFillsTheOtherFields();
    // Qt Test runs a slot ending in _data first to fill a table, then runs the slot of the same
    // name once per row; the two names must stay in step.
    void typingMegabytesRewritesThemToTwoDecimals_data();
    void typingMegabytesRewritesThemToTwoDecimals();
    void rewrittenMegabytesKeepTheCursorUsable();
    void presetSetsTheDisketteSize();
    void typingChecksCustomEvenForThePresetsValue();
    void namedSizesSetTheFieldsAsThePresetDoes_data();
    void namedSizesSetTheFieldsAsThePresetDoes();
    void calculator_data();
    void calculator();
    void sizesThatCannotDivideDisableTheButton_data();
    void sizesThatCannotDivideDisableTheButton();
    void partsOfAFewKilobytesCanBeSplit();
    void theChecksumBoxWritesAListSha256sumAccepts();
    void theRecoveryBoxWritesDataPar2RepairsFrom();
    void recoveryDataThatCannotBeWrittenIsRefusedWithNothingWritten();
    void numberedPiecesPastTheOwnLimitJoinBackCheckedFromThePanel();
    void aListOfOtherFilesIsLeftAloneAndNamedAfterTheSuccess();
    void aNumberedSplitBesideAnOwnSetsListWarnsAsTheTerminalDoes();
    void aTextThatIsNotANumberIsReported();
    void megabytesWithAPointWhereTheLocaleSaysSo();
    void megabytesTakeOnlyASize_data();
    void megabytesTakeOnlyASize();
    void splittingOverAnOlderSetAsksFirst();

    void selectionShowsTheFileSize_data();
    void selectionShowsTheFileSize();
    void firstSelectionKeepsTheDesignPartSize();
    void cancellingTheSelectionHidesThePanelOnly();
    void aFileThatCannotBeOpenedIsReported();
    void aSecondFileKeepsThePartSize();
    void tooManyPiecesAreShownThenRefused();
    void aPartLargerThanTheFileIsRefusedWithTheCursorInIt();
    void kilobytesThatAreNotANumberLeaveTheMegabytesWorking_data();
    void kilobytesThatAreNotANumberLeaveTheMegabytesWorking();
    void aChosenFileEnablesTheButtonForAValidSize_data();
    void aChosenFileEnablesTheButtonForAValidSize();

    void splitAsAPersonDoesItMatchesTheTerminalTool();
    void cancellingASplitRemovesItsPieces();

private:
    // Chooses a file of this many bytes (sparse: no data is written).
    std::string fileOfSize(const std::string& name, std::int64_t size);

    std::unique_ptr<FormFixture> fixture_;
    std::unique_ptr<test::TempDir> dir_;
    // Borrowed from fixture_: it dangles between cleanup and the next init, and must not be
    // deleted here.
    TForm1* form_ = nullptr;
};

// The locale comes first because the expected texts use a decimal comma, and because
// megabytesWithAPointWhereTheLocaleSaysSo changes this process-wide default. form_ can be taken
// only once the new fixture exists.
void SplitPanelTest::init() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    fixture_ = std::make_unique<FormFixture>();
    dir_ = std::make_unique<test::TempDir>();
    form_ = &fixture_->form1;
    // Clicks and focus checks need a window that is really on screen, so the test stops here if it
    // never appears.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// Creates the file and returns its path; choosing it in the panel is left to the caller. ftruncate
// sets the length without writing data, so the 20 GB file of the named sizes takes almost no disk
// space.
std::string SplitPanelTest::fileOfSize(const std::string& name, std::int64_t size) {
    const std::string path = dir_->file(name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a string, so it sits in a lambda. A failure is recorded, but it ends the lambda and not this
    // function.
    [&] { QVERIFY(fd >= 0 && ::ftruncate(fd, size) == 0); }();
    ::close(fd);
    return path;
}

// 5 MB are 5120 KB, and 5120 / 2048 = 2.5, so the count rounds up to 3 pieces.
void SplitPanelTest::typingKilobytesFillsTheOtherFields() {
    fixture_->chooseForSplit(fileOfSize("f", 5 * 1024 * 1024));
    FormFixture::retype(form_->cmb, QStringLiteral("2048"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("2"));
    QCOMPARE(form_->cbytes->value(), 2048 * 1024);
    QCOMPARE(form_->partes->value(), 3);
    QVERIFY(form_->Button1->isEnabled());
    QVERIFY(form_->cpersonalizada->isChecked());
    QVERIFY(!form_->RadioButton1->isChecked());
    // sincro has to be down again once the fields have settled; other tests check the same after
    // typing megabytes and after choosing a file.
    QVERIFY(!form_->sincro);
}

// Kilobytes are cut to a whole number: 1,333 MB * 1024 = 1364.99, which gives 1364. The megabytes
// then read 1,33, and a trailing zero or an empty fraction is not shown, hence "1,5" and "3".
void SplitPanelTest::typingMegabytesRewritesThemToTwoDecimals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kilobytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exact") << "1,5"
                           << "1536"
                           << "1,5";
    QTest::newRow("rounded under the cursor") << "1,333"
                                              << "1364"
                                              << "1,33";
    QTest::newRow("whole") << "3"
                           << "3072"
                           << "3";
}

void SplitPanelTest::typingMegabytesRewritesThemToTwoDecimals() {
    QFETCH(QString, typed);
    QFETCH(QString, kilobytes);
    QFETCH(QString, shown);
    fixture_->chooseForSplit(fileOfSize("f", 10 * 1024 * 1024));
    FormFixture::retype(form_->cmbytes, typed);
    QCOMPARE(form_->cmb->text(), kilobytes);
    QCOMPARE(form_->cmbytes->text(), shown);
    // The part size in bytes follows the whole kilobytes and not the megabytes as typed: 1364 *
    // 1024 = 1396736 for the 1,333 row.
    QCOMPARE(form_->cbytes->value(), kilobytes.toLongLong() * 1024);
    QVERIFY(form_->Button1->isEnabled());
    QVERIFY(form_->cpersonalizada->isChecked());
    QVERIFY(!form_->sincro);
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

// The field is rewritten while the user is still in it, which could throw the cursor to the wrong
// place. Here the text shrinks from five characters to four, and the cursor must end after the
// last one.
void SplitPanelTest::rewrittenMegabytesKeepTheCursorUsable() {
    fixture_->chooseForSplit(fileOfSize("f", 10 * 1024 * 1024));
    FormFixture::retype(form_->cmbytes, QStringLiteral("1,333"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("1,33"));
    QCOMPARE(form_->cmbytes->cursorPosition(), 4);
    // Typing goes on where the user expects: at the end of the new text.
    QTest::keyClick(form_->cmbytes, Qt::Key_Backspace);
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("1,3"));
    QTest::keyClicks(form_->cmbytes, QStringLiteral("7"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("1,37"));
    // 1,37 * 1024 = 1402.88, cut to 1402; back in megabytes that is 1.369, which still shows as
    // 1,37, so the rewrite leaves the typed text as it is.
    QCOMPARE(form_->cmb->text(), QStringLiteral("1402"));
}

// The file holds exactly three parts of 1410 KB, so a count of 4 would mean that an exact division
// was rounded up.
void SplitPanelTest::presetSetsTheDisketteSize() {
    fixture_->chooseForSplit(fileOfSize("f", 1410 * 1024 * 3));
    // Moves the choice to the custom button first; a click on a preset that is already checked
    // changes nothing.
    FormFixture::retype(form_->cmb, QStringLiteral("500"));
    QVERIFY(form_->cpersonalizada->isChecked());
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    QCOMPARE(form_->cmb->text(), QStringLiteral("1410"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("1,38"));
    QVERIFY(form_->RadioButton1->isChecked());
    QVERIFY(!form_->cpersonalizada->isChecked());
    QCOMPARE(form_->cbytes->value(), 1410 * 1024);
    QCOMPARE(form_->partes->value(), 3);
}

// Typing decides which button is checked, not the value: 1410 KB typed by hand is a custom size
// although the preset gives the same number. The same is checked for the megabytes field with
// 1,38.
void SplitPanelTest::typingChecksCustomEvenForThePresetsValue() {
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);  // already checked: nothing
    QCOMPARE(form_->cmb->text(), QStringLiteral("1400"));
    // Checking the custom button takes the mark off the preset, so the next click on the preset is
    // a real change and sets the fields.
    form_->cpersonalizada->setChecked(true);
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    QCOMPARE(form_->cmb->text(), QStringLiteral("1410"));
    FormFixture::retype(form_->cmb, QStringLiteral("1410"));
    QVERIFY(form_->cpersonalizada->isChecked());
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    FormFixture::retype(form_->cmbytes, QStringLiteral("1,38"));
    QVERIFY(form_->cpersonalizada->isChecked());
}

// Pieces are the 20,000,000,000 bytes divided by the part and rounded up. For "correo" a part is
// 24414 * 1024 = 24999936 bytes; 800 of them leave 51200 bytes over, hence piece 801.
void SplitPanelTest::namedSizesSetTheFieldsAsThePresetDoes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("kilobytes");
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<int>("pieces");
    // A 20 GB file; whole kilobytes, rounded down, so a piece never passes
    // what the name promises (FAT32's largest file is 4294967295 bytes).
    QTest::newRow("fat32") << "cfat32"
                           << "4194303"
                           << "4096" << 5;
    QTest::newRow("cd") << "ccd"
                        << "716800"
                        << "700" << 28;
    QTest::newRow("dvd") << "cdvd"
                         << "4589568"
                         << "4482" << 5;
    QTest::newRow("correo") << "ccorreo"
                            << "24414"
                            << "23,84" << 801;
}

void SplitPanelTest::namedSizesSetTheFieldsAsThePresetDoes() {
    QFETCH(QString, button);
    QFETCH(QString, kilobytes);
    QFETCH(QString, megabytes);
    QFETCH(int, pieces);
    constexpr std::int64_t kFileSize = 20'000'000'000;
    fixture_->chooseForSplit(fileOfSize("f", kFileSize));
    // The row gives the button's object name, so renaming a button in the form makes this lookup
    // return null, and the check below stops the test before the pointer is used.
    auto* named = form_->findChild<QRadioButton*>(button);
    QVERIFY(named != nullptr);
    QVERIFY(!named->toolTip().isEmpty());
    QTest::mouseClick(named, Qt::LeftButton);
    QCOMPARE(form_->cmb->text(), kilobytes);
    QCOMPARE(form_->cmbytes->text(), megabytes);
    QCOMPARE(form_->cbytes->value(), kilobytes.toLongLong() * 1024);
    QCOMPARE(form_->partes->value(), pieces);
    QVERIFY(form_->Button1->isEnabled());
    QVERIFY(named->isChecked());
    QVERIFY(!form_->cpersonalizada->isChecked() && !form_->RadioButton1->isChecked());

    // A size typed afterwards is a custom one again, and the diskette a
    // preset, as before.
    FormFixture::retype(form_->cmb, QStringLiteral("1000000"));
    QVERIFY(form_->cpersonalizada->isChecked());
    QVERIFY(!named->isChecked());
    // Goes back to the named size first, so that the diskette preset has to take the mark from it
    // and not from the custom button.
    QTest::mouseClick(named, Qt::LeftButton);
    QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    QCOMPARE(form_->cmb->text(), QStringLiteral("1410"));
    QVERIFY(!named->isChecked());
}

// Covers the rounding and the limits of the size sums: an exact fit against one byte more, ties in
// the second decimal, a part of 2^31 bytes and a file with no bytes.
void SplitPanelTest::calculator_data() {
    QTest::addColumn<qlonglong>("fileSize");
    QTest::addColumn<QString>("kilobytes");
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<qlonglong>("bytes");
    QTest::addColumn<qlonglong>("pieces");
    QTest::newRow("preset, exactly 1410 KB") << 1410LL * 1024 << "1410"
                                             << "1,38" << 1443840LL << 1LL;
    QTest::newRow("preset, one byte more") << 1410LL * 1024 + 1 << "1410"
                                           << "1,38" << 1443840LL << 2LL;
    // 128 / 1024 is exactly 0.125 and 384 / 1024 exactly 0.375. A tie goes to the even last digit,
    // so the first falls to 0,12 and the second rises to 0,38.
    QTest::newRow("half rounds down to even") << 1000000LL << "128"
                                              << "0,12" << 131072LL << 8LL;
    QTest::newRow("half rounds up to even") << 1000000LL << "384"
                                            << "0,38" << 393216LL << 3LL;
    // 2097152 * 1024 = 2^31, one more than a signed 32-bit integer holds, so the product has to be
    // taken in 64 bits. 5 GiB / 2 GiB = 2.5 gives 3 pieces.
    QTest::newRow("2^21 KB does not overflow") << (5LL << 30) << "2097152"
                                               << "2048" << (2LL << 30) << 3LL;
    // An empty file gives 0 pieces while the part size is still worked out: 100 / 1024 = 0.098,
    // shown as 0,1.
    QTest::newRow("empty file") << 0LL << "100"
                                << "0,1" << 102400LL << 0LL;
}

void SplitPanelTest::calculator() {
    QFETCH(qlonglong, fileSize);
    QFETCH(QString, kilobytes);
    QFETCH(QString, megabytes);
    QFETCH(qlonglong, bytes);
    QFETCH(qlonglong, pieces);
    fixture_->chooseForSplit(fileOfSize("f", fileSize));
    // The 1410 rows go through the preset button instead of the keyboard. The preset may already
    // be checked, and then a click does nothing; checking the custom button in between makes the
    // second click count.
    if (kilobytes == QStringLiteral("1410")) {
        QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
        form_->cpersonalizada->setChecked(true);
        QTest::mouseClick(form_->RadioButton1, Qt::LeftButton);
    } else {
        FormFixture::retype(form_->cmb, kilobytes);
    }
    QCOMPARE(form_->cmb->text(), kilobytes);
    QCOMPARE(form_->cmbytes->text(), megabytes);
    QCOMPARE(form_->cbytes->value(), bytes);
    QCOMPARE(form_->partes->value(), pieces);
}

void SplitPanelTest::sizesThatCannotDivideDisableTheButton_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty kilobytes") << "cmb"
                                     << "";
    QTest::newRow("zero kilobytes") << "cmb"
                                    << "0";
    QTest::newRow("negative kilobytes") << "cmb"
                                        << "-5";
    QTest::newRow("megabytes under one kilobyte") << "cmbytes"
                                                  << "0,0001";
    QTest::newRow("negative megabytes") << "cmbytes"
                                        << "-2";
    QTest::newRow("zero megabytes") << "cmbytes"
                                    << "0";
}

void SplitPanelTest::sizesThatCannotDivideDisableTheButton() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    fixture_->chooseForSplit(fileOfSize("f", 100 * 1024));
    // Starts from a valid size, 10 pieces of 10 KB, so that the checks below can tell a count left
    // alone from one that was never worked out.
    FormFixture::retype(form_->cmb, QStringLiteral("10"));
    QCOMPARE(form_->partes->value(), 10);
    // Put in at once, as a paste would: typing a lone "-" is itself an error.
    form_->findChild<QLineEdit*>(field)->setText(typed);
    QVERIFY(!form_->Button1->isEnabled());
    // An unusable size turns the button off but leaves the last good count in place, and no dialog
    // interrupts the user halfway through a number.
    QCOMPARE(form_->partes->value(), 10);
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

// 5121 bytes in parts of 2048 make pieces of 2048, 2048 and 1025 bytes. sha256sum must accept the
// list as it stands, so both its format and its sums are judged from outside.
void SplitPanelTest::theChecksumBoxWritesAListSha256sumAccepts() {
    QVERIFY(!form_->csuma->isChecked());
    test::writeBytes(dir_->file("nota.txt"), test::patternBytes(5 * 1024 + 1));
    fixture_->chooseForSplit(dir_->file("nota.txt"));
    FormFixture::retype(form_->cmb, QStringLiteral("2"));
    QTest::mouseClick(form_->csuma, Qt::LeftButton);
    QVERIFY(form_->csuma->isChecked());
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // Comparing the whole directory also shows that the split leaves no temporary file behind. A
    // piece's name is the source name, a three-digit number, a hyphen and the total.
    QCOMPARE(dir_->names(),
             (std::vector<std::string>{"nota.txt", "nota.txt.sha256", "nota.txt001-3",
                                       "nota.txt002-3", "nota.txt003-3"}));
    // The command changes to the directory first because the list names the pieces without a path.
    const std::string check = "cd '" + dir_->path() + "' && sha256sum --quiet -c nota.txt.sha256";
    QCOMPARE(std::system(check.c_str()), 0);
}

// Ticked with 2 in the box beside it: the recovery files beside the pieces,
// named in the result, and par2 rebuilds two pieces from them.
void SplitPanelTest::theRecoveryBoxWritesDataPar2RepairsFrom() {
    // Without par2 neither the check nor the repair below can run, so the test is skipped instead
    // of failing.
    if (std::system("command -v par2 >/dev/null 2>&1") != 0) {
        QSKIP("par2 is not installed (script/setup installs it)");
    }
    QVERIFY(!form_->crecuperacion->isChecked());
    QCOMPARE(form_->nrecuperacion->value(), 1);
    // The box for how many pieces to rebuild is enabled only once the recovery option is ticked.
    QVERIFY(!form_->nrecuperacion->isEnabled());
    const auto bytes = test::patternBytes(5 * 1024 + 1);
    test::writeBytes(dir_->file("nota.txt"), bytes);
    fixture_->chooseForSplit(dir_->file("nota.txt"));
    FormFixture::retype(form_->cmb, QStringLiteral("2"));
    QTest::mouseClick(form_->crecuperacion, Qt::LeftButton);
    QVERIFY(form_->crecuperacion->isChecked());
    QVERIFY(form_->nrecuperacion->isEnabled());
    form_->nrecuperacion->stepBy(1);
    QCOMPARE(form_->nrecuperacion->value(), 2);
    // The checksum list is asked for as well because the last step needs it to prove that the
    // rebuilt pieces equal the ones first written.
    QTest::mouseClick(form_->csuma, Qt::LeftButton);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    // value(0) returns an empty string when no message was recorded, where an index of 0 would
    // abort the run, so the check fails with a readable text.
    QVERIFY2(fixture_->dialogs.messages.value(0).contains(
                 QStringLiteral("partido correctamente en 3 partes\nDatos de recuperación: "
                                "nota.txt.par2 y 2 ficheros .vol, que reconstruyen hasta 2 "
                                "partes")),
             qPrintable(fixture_->dialogs.messages.value(0)));
    QCOMPARE(dir_->names(),
             (std::vector<std::string>{"nota.txt", "nota.txt.par2", "nota.txt.sha256",
                                       "nota.txt.vol0+1.par2", "nota.txt.vol1+1.par2",
                                       "nota.txt001-3", "nota.txt002-3", "nota.txt003-3"}));
    const std::string in = "cd '" + dir_->path() + "' && ";
    QCOMPARE(std::system((in + "par2 verify -q nota.txt.par2 >/dev/null").c_str()), 0);
    // Removes two of the three pieces, the full number the recovery data was asked to cover;
    // losing just one would not show that the number chosen in the box was honoured.
    std::filesystem::remove(dir_->file("nota.txt001-3"));
    std::filesystem::remove(dir_->file("nota.txt003-3"));
    QCOMPARE(std::system((in + "par2 repair -q nota.txt.par2 >/dev/null").c_str()), 0);
    QCOMPARE(std::system((in + "sha256sum --quiet -c nota.txt.sha256").c_str()), 0);
}

// More pieces to rebuild than the split gives: the reason and what to ask,
// before anything is written.
void SplitPanelTest::recoveryDataThatCannotBeWrittenIsRefusedWithNothingWritten() {
    test::writeBytes(dir_->file("nota.txt"), test::patternBytes(5 * 1024 + 1));
    fixture_->chooseForSplit(dir_->file("nota.txt"));
    FormFixture::retype(form_->cmb, QStringLiteral("2"));
    QTest::mouseClick(form_->crecuperacion, Qt::LeftButton);
    // The box accepts 4 although this split gives 3 pieces, so the limit is checked when the split
    // is asked for and not while the number is set.
    form_->nrecuperacion->setValue(4);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    // The refusal comes as two ordinary messages and no error: first the reason, then the range
    // that would work for 3 pieces.
    QCOMPARE(fixture_->dialogs.messages,
             (QStringList{QStringLiteral("No se pueden crear datos de recuperación que "
                                         "reconstruyan 4 partes: no se pueden reconstruir 4 "
                                         "partes de un conjunto de 3"),
                          QStringLiteral("Con 3 partes, los datos de recuperación pueden "
                                         "reconstruir de 1 a 3")}));
    QCOMPARE(dir_->names(), (std::vector<std::string>{"nota.txt"}));
}

// Covers the whole way round: split with numbered names, check the list with sha256sum, then join
// from the other panel and compare with the first bytes.
void SplitPanelTest::numberedPiecesPastTheOwnLimitJoinBackCheckedFromThePanel() {
    // 1001 pieces: more than own names allow, and .1000 after .999.
    const auto bytes = test::patternBytes(1000 * 1024 + 7);
    test::writeBytes(dir_->file("disco.img"), bytes);
    QVERIFY(!form_->cnumeradas->isChecked());
    fixture_->chooseForSplit(dir_->file("disco.img"));
    FormFixture::retype(form_->cmb, QStringLiteral("1"));
    QCOMPARE(form_->partes->value(), 1001);
    QTest::mouseClick(form_->cnumeradas, Qt::LeftButton);
    QTest::mouseClick(form_->csuma, Qt::LeftButton);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    QVERIFY(fixture_->dialogs.messages.value(0).contains(
        QStringLiteral("partido correctamente en 1001 partes")));
    const auto names = dir_->names();
    // 1001 pieces, the source and the checksum list.
    QCOMPARE(names.size(), size_t{1003});
    // Looks at both sides of the step from three digits to four. Sorted as text, .1000 comes
    // before .101, so the order of the names in a listing is not the order of the pieces.
    for (const char* name : {"disco.img.001", "disco.img.999", "disco.img.1000", "disco.img.1001",
                             "disco.img.sha256"}) {
        QVERIFY2(std::find(names.begin(), names.end(), name) != names.end(), name);
    }
    // 1000 pieces of 1024 bytes leave 7 bytes for the last one, which is not padded to the full
    // part size.
    QCOMPARE(test::readBytes(dir_->file("disco.img.1001")),
             std::vector<char>(bytes.end() - 7, bytes.end()));
    const std::string check = "cd '" + dir_->path() + "' && sha256sum --quiet -c disco.img.sha256";
    QCOMPARE(std::system(check.c_str()), 0);

    // Back from a middle piece, in the join panel, checked against the list.
    std::filesystem::rename(dir_->file("disco.img"), dir_->file("original.img"));
    // The source has been renamed, so the disco.img compared at the end can only come from the
    // join. The messages are cleared so that the exact comparison below sees the join's report
    // alone.
    fixture_->dialogs.messages.clear();
    // The answer has to be queued before the click that opens the file dialog. Piece 500 is enough
    // for the panel to find the whole set of 1001.
    fixture_->dialogs.openAnswers << QString::fromStdString(dir_->file("disco.img.500"));
    QTest::mouseClick(form_->ToolButton2, Qt::LeftButton);
    QCOMPARE(form_->partes2->value(), 1001);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    QCOMPARE(
        fixture_->dialogs.messages,
        QStringList{QString::fromStdString(
            "1001 ficheros juntados correctamente en " + dir_->file("disco.img") +
            "\nComprobado con " + dir_->file("disco.img.sha256") + " (SHA-256 de cada parte)")});
    QCOMPARE(test::readBytes(dir_->file("disco.img")), bytes);
}

// The checksum box stays unticked, so the split has no list of its own to write. It still looks at
// the list already there, reports its success first and then warns that the list is not about
// these pieces.
void SplitPanelTest::aListOfOtherFilesIsLeftAloneAndNamedAfterTheSuccess() {
    test::writeBytes(dir_->file("nota.txt"), test::patternBytes(5 * 1024 + 1));
    const std::string other = "0123456789abcdef0123456789abcdef  otro.bin\n";
    test::writeBytes(dir_->file("nota.txt.sha256"), std::vector<char>(other.begin(), other.end()));
    fixture_->chooseForSplit(dir_->file("nota.txt"));
    FormFixture::retype(form_->cmb, QStringLiteral("2"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages.size(), 2);
    QVERIFY(fixture_->dialogs.messages[0].contains(QStringLiteral("partido correctamente")));
    QVERIFY(fixture_->dialogs.messages[1].contains(
        QString::fromStdString("El fichero " + dir_->file("nota.txt.sha256") +
                               " no es una lista de sumas de estas partes")));
    // The warning must not touch the file: its bytes are compared with what the test wrote.
    QCOMPARE(test::readBytes(dir_->file("nota.txt.sha256")),
             std::vector<char>(other.begin(), other.end()));
}

// An own split's list beside a numbered split of the same file: the join
// would take it for the new pieces' list.
void SplitPanelTest::aNumberedSplitBesideAnOwnSetsListWarnsAsTheTerminalDoes() {
    test::writeBytes(dir_->file("f.bin"), test::patternBytes(5 * 1024, 3));
    // The line is well formed, with the 64 hex digits of a SHA-256 sum, so it is the name that
    // rules it out: f.bin001-3 belongs to a split with own names, not to a numbered one.
    const std::string list =
        "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
        "  f.bin001-3\n";
    test::writeBytes(dir_->file("f.bin.sha256"), std::vector<char>(list.begin(), list.end()));
    fixture_->chooseForSplit(dir_->file("f.bin"));
    FormFixture::retype(form_->cmb, QStringLiteral("2"));
    QTest::mouseClick(form_->cnumeradas, Qt::LeftButton);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.errors, QStringList());
    QCOMPARE(fixture_->dialogs.messages.size(), 2);
    QVERIFY(fixture_->dialogs.messages[0].contains(QStringLiteral("partido correctamente")));
    QVERIFY2(fixture_->dialogs.messages[1].startsWith(
                 QString::fromStdString("El fichero " + dir_->file("f.bin.sha256") +
                                        " no es una lista de sumas de estas partes")),
             qPrintable(fixture_->dialogs.messages[1]));
}

// A part under 0,01 MB: 2 / 1024 = 0.00195, which two decimals would show as 0.
void SplitPanelTest::partsOfAFewKilobytesCanBeSplit() {
    const auto bytes = test::patternBytes(5 * 1024 + 1);
    test::writeBytes(dir_->file("nota.txt"), bytes);
    fixture_->chooseForSplit(dir_->file("nota.txt"));
    FormFixture::retype(form_->cmb, QStringLiteral("2"));
    // Three decimals under 0,01 MB: the part is not shown as 0 MB.
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("0,002"));
    QVERIFY(form_->Button1->isEnabled());
    QCOMPARE(form_->partes->value(), 3);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(dir_->names().size(), size_t{4});
    // The third piece starts after two of 2048 bytes, at 4096, and holds the remaining 1025.
    QCOMPARE(test::readBytes(dir_->file("nota.txt003-3")),
             std::vector<char>(bytes.begin() + 4096, bytes.end()));
}

// The x makes '10x', which is reported once, with the wrong text in the message. The last good
// size stays in force: the button remains enabled and the count is still 10.
void SplitPanelTest::aTextThatIsNotANumberIsReported() {
    fixture_->chooseForSplit(fileOfSize("f", 100 * 1024));
    FormFixture::retype(form_->cmb, QStringLiteral("10"));
    QTest::keyClicks(form_->cmb, QStringLiteral("x"));
    QCOMPARE(fixture_->dialogs.errors,
             QStringList{QStringLiteral("'10x' no es un valor entero válido")});
    QVERIFY(form_->Button1->isEnabled());
    QCOMPARE(form_->partes->value(), 10);
}

void SplitPanelTest::megabytesWithAPointWhereTheLocaleSaysSo() {
    // Set after init has built the window, so the field has to follow the default locale of the
    // moment and not one kept from its construction. The next init puts Spanish back.
    QLocale::setDefault(QLocale::c());
    fixture_->chooseForSplit(fileOfSize("f", 3 * 1024 * 1024));
    FormFixture::retype(form_->cmbytes, QStringLiteral("1.5"));
    QCOMPARE(form_->cmb->text(), QStringLiteral("1536"));
    QCOMPARE(form_->partes->value(), 2);
}

// Keys that cannot belong to a size are dropped one by one and the rest goes on: in "1,5,2" the
// second comma is ignored and the 2 still follows the 5. A point is taken as the locale's comma.
void SplitPanelTest::megabytesTakeOnlyASize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter") << "2a"
                              << "2";
    QTest::newRow("a point for the comma") << "1.5"
                                           << "1,5";
    QTest::newRow("two separators") << "1,5,2"
                                    << "1,52";
    QTest::newRow("a sign") << "-3"
                            << "3";
    // 8796093022208 MB are 2^63 bytes, more than a size holds.
    QTest::newRow("too large") << "87960930222089"
                               << "8796093022208";
}

void SplitPanelTest::megabytesTakeOnlyASize() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    fixture_->chooseForSplit(fileOfSize("f", 3 * 1024 * 1024));
    // Empties the field with the keyboard, so the change to an empty text is also covered by the
    // check that no dialog appears.
    form_->cmbytes->setFocus();
    form_->cmbytes->selectAll();
    QTest::keyClick(form_->cmbytes, Qt::Key_Delete);
    QTest::keyClicks(form_->cmbytes, typed);
    // Keys that would make no size are not typed: no error interrupts.
    QVERIFY2(fixture_->dialogs.errors.isEmpty(), qPrintable(fixture_->dialogs.errors.join('\n')));
    QVERIFY(fixture_->dialogs.messages.isEmpty());
    // The row for a size that is too large is checked for silence alone; its text is not compared.
    if (shown != QStringLiteral("8796093022208")) {
        QCOMPARE(form_->cmbytes->text(), shown);
    }
}

// 3000 bytes in parts of 1 KB give three pieces, the last of 952 bytes. The second argument of
// patternBytes gives the two versions of the source different contents, so an old piece can be
// told from a new one.
void SplitPanelTest::splittingOverAnOlderSetAsksFirst() {
    const std::string source = dir_->file("f");
    const auto first = test::patternBytes(3000, 1);
    test::writeBytes(source, first);
    fixture_->chooseForSplit(source);
    FormFixture::retype(form_->cmb, QStringLiteral("1"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // With no older set in the directory there is nothing to replace, so no question is asked.
    QCOMPARE(fixture_->dialogs.questions, QStringList{});
    const auto older = test::readBytes(dir_->file("f001-3"));

    // The same name again: "No" leaves the older set and the panel as they were.
    test::writeBytes(source, test::patternBytes(3000, 2));
    fixture_->dialogs.openAnswers << QString::fromStdString(source);
    QTest::mouseClick(form_->ToolButton1, Qt::LeftButton);
    FormFixture::retype(form_->cmb, QStringLiteral("1"));
    fixture_->dialogs.messages.clear();
    // No answer has been queued for this question, and that has to count as "No".
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.questions,
             QStringList{QStringLiteral("Ya hay un juego de partes de «f». ¿Reemplazarlo?")});
    QCOMPARE(test::readBytes(dir_->file("f001-3")), older);
    QVERIFY(form_->Panel1->isVisible());
    QVERIFY(form_->isEnabled());
    // A refusal by the user needs no report: the window is usable again and no message follows.
    QVERIFY(fixture_->dialogs.messages.isEmpty());

    // "Sí" replaces it, and the report says nothing more about it.
    fixture_->dialogs.yesNoAnswers << true;
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // The list of questions was not cleared, so it holds the one answered "No" and this one.
    QCOMPARE(fixture_->dialogs.questions.size(), 2);
    const auto second = test::patternBytes(3000, 2);
    // The first piece now holds the first 1024 bytes of the new contents, so the set was really
    // replaced.
    QCOMPARE(test::readBytes(dir_->file("f001-3")),
             std::vector<char>(second.begin(), second.begin() + 1024));
    QCOMPARE(fixture_->dialogs.messages.size(), 1);
    QVERIFY(fixture_->dialogs.messages.front().startsWith(QStringLiteral("Fichero ")));
}

// Kilobytes are cut to whole ones: 3584 bytes show as 3, and the 7 bytes beyond 5 GiB disappear.
// The last row also needs a size wider than 32 bits.
void SplitPanelTest::selectionShowsTheFileSize_data() {
    QTest::addColumn<qlonglong>("size");
    QTest::addColumn<QString>("kb");
    QTest::addColumn<QString>("mb");
    QTest::newRow("700 KB") << 700LL * 1024 << "700"
                            << "0,68";
    // Under 0,01 MB three decimals: a small file is not shown as 0 MB.
    QTest::newRow("3 KB and 512 bytes") << 3LL * 1024 + 512 << "3"
                                        << "0,003";
    QTest::newRow("empty") << 0LL << "0"
                           << "0";
    QTest::newRow("beyond 4 GiB") << (5LL << 30) + 7 << "5242880"
                                  << "5120";
}

void SplitPanelTest::selectionShowsTheFileSize() {
    QFETCH(qlonglong, size);
    QFETCH(QString, kb);
    QFETCH(QString, mb);
    const std::string path = fileOfSize("elegido.bin", size);
    fixture_->chooseForSplit(path);
    QVERIFY(form_->Panel1->isVisible());
    QCOMPARE(form_->nombref->text(), QString::fromStdString(path));
    // The state keeps the exact size in bytes, while the labels show rounded ones; the 512 bytes
    // that the labels drop still count here.
    QCOMPARE(fixture_->state.tamfichero, size);
    QCOMPARE(form_->tamanyo->text(), kb);
    QCOMPARE(form_->tamanyo2->text(), mb);
    QCOMPARE(fixture_->state.fileMode, OpenMode::ReadOnly);
}

// The form starts with 1400 KB beside 1,38 MB. Choosing a file works the megabytes out again from
// the kilobytes, and 1400 / 1024 = 1.367 gives 1,37. The kilobytes field is the one that is kept.
void SplitPanelTest::firstSelectionKeepsTheDesignPartSize() {
    QCOMPARE(form_->cmb->text(), QStringLiteral("1400"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("1,38"));
    fixture_->chooseForSplit(fileOfSize("f", 2800 * 1024 + 1));
    QCOMPARE(form_->cmb->text(), QStringLiteral("1400"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("1,37"));
    QCOMPARE(form_->cbytes->value(), 1400 * 1024);
    // Two parts of 1400 KB leave one byte over, which needs a third piece.
    QCOMPARE(form_->partes->value(), 3);
    QVERIFY(!form_->sincro);
}

void SplitPanelTest::cancellingTheSelectionHidesThePanelOnly() {
    fixture_->chooseForSplit(fileOfSize("f", 2048));
    const QString before = form_->nombref->text();
    // An empty path stands for a cancelled dialog. The panel is hidden, but the name, the size
    // label and the size in the state still belong to the file chosen before.
    fixture_->chooseForSplit("");
    QVERIFY(!form_->Panel1->isVisible());
    QCOMPARE(form_->nombref->text(), before);
    QCOMPARE(form_->tamanyo->text(), QStringLiteral("2"));
    QCOMPARE(fixture_->state.tamfichero, 2048);
}

// A file is chosen first so that there is an older size to keep. After the failure the label shows
// the missing file's name beside the 2 KB of the earlier file, and the panel stays visible for
// another try.
void SplitPanelTest::aFileThatCannotBeOpenedIsReported() {
    fixture_->chooseForSplit(fileOfSize("f", 2048));
    const std::string missing = dir_->file("no-existe.zip");
    fixture_->chooseForSplit(missing);
    QCOMPARE(fixture_->dialogs.errors,
             QStringList{QString::fromStdString("No se puede abrir el fichero " + missing +
                                                ": No existe el fichero o la carpeta (error 2)")});
    QCOMPARE(form_->nombref->text(), QString::fromStdString(missing));
    QCOMPARE(form_->tamanyo->text(), QStringLiteral("2"));
    QVERIFY(form_->Panel1->isVisible());
}

// The new file keeps the 3 KB typed for the old one and the count is worked out again: 10 / 3
// rounds up to 4, and 30 / 3 is exactly 10.
void SplitPanelTest::aSecondFileKeepsThePartSize() {
    fixture_->chooseForSplit(fileOfSize("a", 10 * 1024));
    FormFixture::retype(form_->cmb, QStringLiteral("3"));
    QCOMPARE(form_->partes->value(), 4);
    fixture_->chooseForSplit(fileOfSize("b", 30 * 1024));
    QCOMPARE(form_->cmb->text(), QStringLiteral("3"));
    QCOMPARE(form_->partes->value(), 10);
}

// The count is shown without complaint while typing; the limit is applied when the button is
// pressed. With 2 KB the same file gives 500 pieces, so that is the smallest whole size under the
// limit of 999.
void SplitPanelTest::tooManyPiecesAreShownThenRefused() {
    fixture_->chooseForSplit(fileOfSize("f", 1000 * 1024));
    FormFixture::retype(form_->cmb, QStringLiteral("1"));
    QCOMPARE(form_->partes->value(), 1000);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // One message: the smallest part that fits, and the box that takes more
    // pieces, by its caption; the cursor goes back to the part size.
    QCOMPARE(fixture_->dialogs.messages,
             QStringList{QStringLiteral(
                 "Con ese tamaño el fichero se dividiría en 1000 partes y el máximo es 999. "
                 "Elija partes de 2 KB o más\n"
                 "O marque «Partes numeradas (fichero.001)», que admiten hasta 99999 partes")});
    QCOMPARE(form_->focusWidget(), form_->cmb);
    // The refusal comes before any piece is written, so the source is still alone in the
    // directory.
    QCOMPARE(dir_->names(), std::vector<std::string>{"f"});
    QVERIFY(form_->Panel1->isVisible());
    QVERIFY(form_->isEnabled());
}

// The terminal refuses the same part in bytes ("--tamano 3K" of a 2 KB
// file): both ask the one split plan.
void SplitPanelTest::aPartLargerThanTheFileIsRefusedWithTheCursorInIt() {
    fixture_->chooseForSplit(fileOfSize("f", 2 * 1024));
    FormFixture::retype(form_->cmb, QStringLiteral("3"));
    // Takes the focus away from the part size first; otherwise it could still be there from the
    // typing, and the check below would prove nothing.
    form_->Button1->setFocus();
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages,
             QStringList{QStringLiteral("El tamaño de las partes no puede ser mayor que el fichero "
                                        "original. Cambie el tamaño")});
    QCOMPARE(form_->focusWidget(), form_->cmb);
    QCOMPARE(dir_->names(), std::vector<std::string>{"f"});
    QVERIFY(form_->Panel1->isVisible());
}

void SplitPanelTest::kilobytesThatAreNotANumberLeaveTheMegabytesWorking_data() {
    QTest::addColumn<QString>("kilobytes");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
}

void SplitPanelTest::kilobytesThatAreNotANumberLeaveTheMegabytesWorking() {
    QFETCH(QString, kilobytes);
    form_->cmb->setText(kilobytes);
    // Setting the text can report an error of its own. Clearing the list here makes the comparison
    // below count just the one raised by choosing the file.
    fixture_->dialogs.errors.clear();
    fixture_->chooseForSplit(fileOfSize("f", 100 * 1024));
    QCOMPARE(fixture_->dialogs.errors,
             QStringList{QStringLiteral("'%1' no es un valor entero válido").arg(kilobytes)});
    // sincro has to be down after a failed conversion too, and the megabytes typed next must be
    // worked out as usual.
    QVERIFY(!form_->sincro);
    FormFixture::retype(form_->cmbytes, QStringLiteral("0,05"));
    // 0,05 * 1024 = 51.2, cut to 51 KB; 51 / 1024 = 0.0498 shows as 0,05 again, and 100 KB in
    // parts of 51 need 2 pieces.
    QCOMPARE(form_->cmb->text(), QStringLiteral("51"));
    QCOMPARE(form_->cmbytes->text(), QStringLiteral("0,05"));
    QCOMPARE(form_->cbytes->value(), 51 * 1024);
    QCOMPARE(form_->partes->value(), 2);
    QVERIFY(form_->Button1->isEnabled());
    QCOMPARE(fixture_->dialogs.errors.size(), 1);
}

void SplitPanelTest::aChosenFileEnablesTheButtonForAValidSize_data() {
    QTest::addColumn<QString>("kilobytes");
    QTest::addColumn<QString>("megabytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("megabytes emptied") << "10"
                                       << ""
                                       << "0,01";
    QTest::newRow("zero megabytes") << "1400"
                                    << "0"
                                    << "1,37";
}

void SplitPanelTest::aChosenFileEnablesTheButtonForAValidSize() {
    QFETCH(QString, kilobytes);
    QFETCH(QString, megabytes);
    QFETCH(QString, shown);
    FormFixture::retype(form_->cmb, kilobytes);
    FormFixture::retype(form_->cmbytes, megabytes);
    QCOMPARE(form_->cmb->text(), kilobytes);
    QVERIFY(!form_->Button1->isEnabled());
    fixture_->chooseForSplit(fileOfSize("f", 2800 * 1024));
    QCOMPARE(form_->cmb->text(), kilobytes);
    QCOMPARE(form_->cmbytes->text(), shown);
    // Both sizes divide 2800 KB exactly, into 280 and 2 pieces, so integer division gives the
    // count without rounding up.
    QCOMPARE(form_->partes->value(), 2800 / kilobytes.toLongLong());
    QVERIFY(form_->Button1->isEnabled());
    QVERIFY(fixture_->dialogs.errors.isEmpty());
}

// Four parts of 512 KB and a last one of 777 bytes. The pieces are compared with the source's
// bytes first, and then with those the terminal tool makes from the same file.
void SplitPanelTest::splitAsAPersonDoesItMatchesTheTerminalTool() {
    const std::int64_t size = 2 * 1024 * 1024 + 777;
    const auto bytes = test::patternBytes(size);
    test::writeBytes(dir_->file("video.mp4"), bytes);

    fixture_->chooseForSplit(dir_->file("video.mp4"));
    FormFixture::retype(form_->cmbytes, QStringLiteral("0,5"));
    QCOMPARE(form_->cmb->text(), QStringLiteral("512"));
    QCOMPARE(form_->partes->value(), 5);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages,
             QStringList{QString::fromStdString("Fichero " + dir_->file("video.mp4") +
                                                " partido correctamente en 5 partes\n"
                                                "Las partes están en la carpeta " +
                                                dir_->path())});
    for (int i = 1; i <= 5; ++i) {
        const std::int64_t from = (i - 1) * 512 * 1024;
        // For the fifth piece the range starts at 2097152 and a full part would end at 2621440;
        // the minimum stops it at the file's end, 2097929.
        QCOMPARE(test::readBytes(dir_->file(ownPieceName("video.mp4", i, 5))),
                 std::vector<char>(bytes.begin() + from,
                                   bytes.begin() + std::min(size, from + 512 * 1024)));
    }

    test::TempDir terminal;
    // The terminal tool writes to a directory of its own, so it neither meets the panel's pieces
    // nor replaces them.
    const test::CliOutcome cli = test::runCli(
        {"dividir", dir_->file("video.mp4"), "-t", "512K", "-d", terminal.path()}, terminal);
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(terminal.names().size(), size_t{5});
    // Looks up the same name in both directories, so the names have to agree as well as the
    // contents.
    for (const auto& name : terminal.names()) {
        QCOMPARE(test::readBytes(terminal.file(name)), test::readBytes(dir_->file(name)));
    }
}

// 600 pieces stay under the limit of 999, so the split really starts and there is something to
// cancel.
void SplitPanelTest::cancellingASplitRemovesItsPieces() {
    test::writeBytes(dir_->file("largo.bin"), test::patternBytes(600 * 1024));
    fixture_->chooseForSplit(dir_->file("largo.bin"));
    FormFixture::retype(form_->cmb, QStringLiteral("1"));
    // Has to be arranged before the click, since the split is already over when mouseClick
    // returns.
    FormFixture::cancelNextProgress();
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(fixture_->dialogs.messages, QStringList{QStringLiteral("Operación cancelada")});
    QVERIFY(fixture_->dialogs.errors.isEmpty());
    // The pieces written before the cancellation are gone and the source is still there. The
    // window must also be enabled again, with its usual title.
    QCOMPARE(dir_->names(), std::vector<std::string>{"largo.bin"});
    QVERIFY(form_->isEnabled());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Zelko v1.50"));
}

// The .moc file is included at the end because Q_OBJECT is used in a .cpp file: the generated code
// needs the full class definition above it.
ZELKO_WINDOW_TEST_MAIN(SplitPanelTest)

#include "SplitPanelTest.moc"
