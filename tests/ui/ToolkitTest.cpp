#include <QButtonGroup>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "fileio/IoError.h"
#include "state/ConversionError.h"
#include "state/Refusal.h"
#include "support/ScriptedDialogs.h"
#include "ui/HandlerGuard.h"
#include "ui/JpegDecoder.h"
#include "ui/NumberText.h"
#include "ui/OpenDialog.h"
#include "ui/PathText.h"
#include "ui/SpinEdit.h"

using namespace zelko;

class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void messagesShowControlCharactersWrittenOut();
    void spinEditValueLivesInItsText_data();
    void spinEditValueLivesInItsText();
    void spinEditClampsOnlyWhenTheLimitsDiffer();
    void readOnlySpinEditDoesNotStep();

    void editChangeRunsInsideTheAssignmentOnlyWhenTheTextDiffers();
    void checkingARadioUnchecksItsSiblingsThenRunsItsHandler();

    void guardShowsErrorsAndRefusals_data();
    void guardShowsErrorsAndRefusals();
    void errorOfANestedHandlerEndsTheOuterOne();

    void numberTexts_data();
    void numberTexts();
    void numberTextsRefuseWhatIsNotANumber_data();
    void numberTextsRefuseWhatIsNotANumber();

    void openDialogFilters_data();
    void openDialogFilters();

    void jpegDecoderReadsTheLogoAndRefusesGarbage();
};

// A name a message quotes cannot clear the screen or hide its characters
// in a window: its controls are written out as the terminal writes them.
// Line breaks stay (the windows' messages are several lines, and a
// sentence's own cannot be told from a name's here); bytes that are no
// UTF-8 show as U+FFFD, as they always have.
void ToolkitTest::messagesShowControlCharactersWrittenOut() {
    QCOMPARE(zelko::displayText("Fichero /tmp/x\n\033[2Jzelko\x01.bin partido\nLas partes"),
             QStringLiteral("Fichero /tmp/x\n$'\\033'[2Jzelko$'\\001'.bin partido\nLas partes"));
    QCOMPARE(zelko::displayText("caf\xe9 año.bin"),
             QStringLiteral("caf") + QChar::ReplacementCharacter + QStringLiteral(" año.bin"));
}

void ToolkitTest::spinEditValueLivesInItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("integer") << "186" << 186LL;
    QTest::newRow("negative") << "-3" << -3LL;
    QTest::newRow("beyond 32 bits") << "4294967297" << 4294967297LL;
    QTest::newRow("not a number gives the minimum") << "abc" << 0LL;
    QTest::newRow("empty gives the minimum") << "" << 0LL;
    QTest::newRow("decimal is not an integer") << "1,5" << 0LL;
}

void ToolkitTest::spinEditValueLivesInItsText() {
    QFETCH(QString, text);
    QFETCH(qlonglong, value);
    SpinEdit spin;
    spin.setText(text);
    QCOMPARE(spin.value(), value);
}

void ToolkitTest::spinEditClampsOnlyWhenTheLimitsDiffer() {
    SpinEdit spin;
    spin.setValue(5000);
    QCOMPARE(spin.text(), QStringLiteral("5000"));
    spin.setValue(-7);
    QCOMPARE(spin.text(), QStringLiteral("-7"));
    spin.setMinValue(1);
    spin.setMaxValue(10);
    spin.setValue(50);
    QCOMPARE(spin.value(), 10);
    spin.setValue(-50);
    QCOMPARE(spin.value(), 1);
}

void ToolkitTest::readOnlySpinEditDoesNotStep() {
    SpinEdit spin;
    spin.setValue(4);
    spin.setReadOnly(true);
    spin.stepBy(1);
    QCOMPARE(spin.value(), 4);
    spin.setReadOnly(false);
    spin.stepBy(2);
    QCOMPARE(spin.value(), 6);
}

void ToolkitTest::editChangeRunsInsideTheAssignmentOnlyWhenTheTextDiffers() {
    test::ScriptedDialogs dialogs;
    HandlerGuard guard(dialogs, nullptr);
    QLineEdit edit(QStringLiteral("1400"));
    int runs = 0;
    connect(&edit, &QLineEdit::textChanged, &edit, guard.slot([&] { ++runs; }));

    guard.assignText(edit, QStringLiteral("1400"));
    QCOMPARE(runs, 0);
    guard.assignText(edit, QStringLiteral("1410"));
    QCOMPARE(runs, 1);  // already ran when the assignment returned
    QTest::keyClick(&edit, Qt::Key_5);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(runs, 3);  // typing runs it after every keystroke
}

void ToolkitTest::checkingARadioUnchecksItsSiblingsThenRunsItsHandler() {
    test::ScriptedDialogs dialogs;
    HandlerGuard guard(dialogs, nullptr);
    QWidget parent;
    auto* preset = new QRadioButton(&parent);
    auto* custom = new QRadioButton(&parent);
    custom->setChecked(true);
    int runs = 0;
    bool siblingWasUnchecked = false;
    connect(preset, &QRadioButton::toggled, preset, [&, slot = guard.slot([&] {
                ++runs;
                siblingWasUnchecked = !custom->isChecked();
            })](bool on) {
        if (on) {
            slot();
        }
    });

    guard.assignChecked(*preset);
    QCOMPARE(runs, 1);
    QVERIFY(siblingWasUnchecked);
    guard.assignChecked(*preset);  // already checked: nothing runs
    QCOMPARE(runs, 1);
    custom->setChecked(true);
    QVERIFY(!preset->isChecked());
    QCOMPARE(runs, 1);
}

void ToolkitTest::guardShowsErrorsAndRefusals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("file error") << 0
                                << "No se puede abrir el fichero /x/y: No existe el fichero o la "
                                   "carpeta (error 2)"
                                << "";
    QTest::newRow("conversion") << 1 << "'abc' no es un valor entero válido"
                                << "";
    QTest::newRow("refusal is a plain message") << 2 << ""
                                                << "Elija un tamaño mayor";
}

void ToolkitTest::guardShowsErrorsAndRefusals() {
    QFETCH(int, kind);
    QFETCH(QString, error);
    QFETCH(QString, message);
    test::ScriptedDialogs dialogs;
    HandlerGuard guard(dialogs, nullptr);
    bool after = false;
    guard.run([&] {
        if (kind == 0) {
            throw IoError(IoError::Op::Open, ENOENT, "/x/y");
        } else if (kind == 1) {
            strToInt(QStringLiteral("abc"));
        } else {
            throw Refusal("Elija un tamaño mayor");
        }
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The program goes on with the next command.
    guard.run([&] { after = true; });
    QVERIFY(after);
}

void ToolkitTest::errorOfANestedHandlerEndsTheOuterOne() {
    test::ScriptedDialogs dialogs;
    HandlerGuard guard(dialogs, nullptr);
    QLineEdit edit;
    connect(&edit, &QLineEdit::textChanged, &edit,
            guard.slot([] { throw ConversionError("'x' no es un valor entero válido"); }));
    bool outerWentOn = false;
    guard.run([&] {
        guard.assignText(edit, QStringLiteral("x"));
        outerWentOn = true;
    });
    QVERIFY(!outerWentOn);
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("'x' no es un valor entero válido")});
}

void ToolkitTest::numberTexts_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QLocale c = QLocale::c();
    QTest::newRow("comma") << spanish << 1.38 << "1,38";
    QTest::newRow("point") << c << 1.38 << "1.38";
    QTest::newRow("no trailing zeros") << spanish << 2.0 << "2";
    QTest::newRow("half") << spanish << 1.5 << "1,5";
    QTest::newRow("fifteen digits") << spanish << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("negative") << spanish << -0.12 << "-0,12";
}

void ToolkitTest::numberTexts() {
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    QCOMPARE(floatToStr(value), text);
    QCOMPARE(strToFloat(text), value);
}

void ToolkitTest::numberTextsRefuseWhatIsNotANumber_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("integer");
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QTest::newRow("point where the locale uses a comma") << spanish << "1.5" << false;
    QTest::newRow("comma where the locale uses a point") << QLocale::c() << "1,5" << false;
    QTest::newRow("letters") << spanish << "1,5a" << false;
    QTest::newRow("empty decimal") << spanish << "" << false;
    QTest::newRow("decimal is not an integer") << spanish << "12,0" << true;
    QTest::newRow("empty integer") << spanish << "" << true;
    QTest::newRow("integer with letters") << spanish << "14o0" << true;
}

void ToolkitTest::numberTextsRefuseWhatIsNotANumber() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, integer);
    QLocale::setDefault(locale);
    if (integer) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, strToInt(text));
    } else {
        QVERIFY_THROWS_EXCEPTION(ConversionError, strToFloat(text));
    }
}

void ToolkitTest::openDialogFilters_data() {
    QTest::addColumn<QString>("classic");
    QTest::addColumn<QString>("qt");
    QTest::newRow("split") << "Todos los archivos (*.*)|*.*"
                           << "Todos los archivos (*)";
    QTest::newRow("join") << "Zelko|*.*|Hacha (*.0)|*.0"
                          << "Zelko (*);;Hacha (*.0)";
}

void ToolkitTest::openDialogFilters() {
    QFETCH(QString, classic);
    QFETCH(QString, qt);
    QCOMPARE(OpenDialog::toQtFilter(classic), qt);
}

void ToolkitTest::jpegDecoderReadsTheLogoAndRefusesGarbage() {
    QFile logo(QStringLiteral(ZELKO_SOURCE_DIR "/app/resources/images/logo.jpg"));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    QImage image = JpegDecoder::decode(logo.readAll());
    QCOMPARE(image.size(), QSize(173, 91));
    // The logo is mostly blue: the decoder's colours are the picture's.
    QColor corner = image.pixelColor(2, 2);
    QVERIFY2(corner.blue() > corner.red(), qPrintable(corner.name()));

    QVERIFY(JpegDecoder::decode(QByteArray()).isNull());
    QVERIFY(JpegDecoder::decode(QByteArray("GIF89a not a jpeg at all")).isNull());
    QByteArray header("\xFF\xD8\xFF\xE0", 4);
    QVERIFY(JpegDecoder::decode(header).isNull());
}

QTEST_MAIN(ToolkitTest)
#include "ToolkitTest.moc"
