// How the main window looks and where the windows open, on a 1280x900
// screen at the scale ZELKO_SCALE (built once at 1x and once at 2x).

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramState.h"
#include "support/OwnSet.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFiles.h"
#include "ui/ClassicFonts.h"
#include "ui/PathText.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/WindowPlacement.h"

using namespace zelko;

namespace {

// Pixels of the image within `tolerance` of the colour, in any channel.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance = 24) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance &&
                std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

QImage picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class FormLookTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void disabledCaptionsAreGreyed_data();
    void disabledCaptionsAreGreyed();
    void uncheckedBoxShowsOnBlack();
    void toolbarButtonShowsFocus();
    void kindCirclesLieInsideTheirGroup();
    void fourDigitCountFitsItsField();
    void mainWindowOpensOnTheScreen();
    void folderChooserOpensCentredOverTheMainWindow();
    void readOutsTellTheirValues();

private:
    ProgramState* state_ = nullptr;
    test::ScriptedDialogs* dialogs_ = nullptr;
    TForm1* form1_ = nullptr;
    TForm2* form2_ = nullptr;
};

void FormLookTest::init() {
    state_ = new ProgramState;
    dialogs_ = new test::ScriptedDialogs;
    form1_ = new TForm1(*state_, *dialogs_);
    form2_ = new TForm2(*state_, *dialogs_);
    form1_->setFolderChooser(form2_);
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_));
}

void FormLookTest::cleanup() {
    delete form2_;
    delete form1_;
    delete dialogs_;
    delete state_;
}

void FormLookTest::disabledCaptionsAreGreyed_data() {
    QTest::addColumn<QString>("switched");
    QTest::addColumn<int>("item");
    QTest::addColumn<QColor>("caption");
    QTest::newRow("Dividir >>") << "Button1" << -1 << QColor(Qt::red);
    QTest::newRow("Juntar >>") << "Button3" << -1 << QColor(Qt::red);
    QTest::newRow("size preset") << "RadioButton1" << -1 << QColor(Qt::red);
    QTest::newRow("lime box on black") << "cguardar1" << -1 << QColor(Qt::green);
    QTest::newRow("check box") << "celiminar" << -1 << QColor(Qt::red);
    QTest::newRow("kind of set") << "tipof" << 1 << QColor(Qt::red);
}

void FormLookTest::disabledCaptionsAreGreyed() {
    QFETCH(QString, switched);
    QFETCH(int, item);
    QFETCH(QColor, caption);
    auto* widget = form1_->findChild<QWidget*>(switched);
    QVERIFY(widget);
    QWidget* drawn = item >= 0 ? static_cast<QWidget*>(form1_->tipof->item(item)) : widget;
    const bool designed = widget->isEnabled();
    widget->setEnabled(true);
    const int enabled = pixelsNear(picture(drawn), caption);
    widget->setEnabled(false);
    const int disabled = pixelsNear(picture(drawn), caption);
    widget->setEnabled(designed);
    QVERIFY2(enabled > 10, qPrintable(QString::number(enabled)));
    QCOMPARE(disabled, 0);
}

void FormLookTest::uncheckedBoxShowsOnBlack() {
    QCheckBox* box = form1_->cguardar1;
    box->setChecked(false);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage image = picture(box).scaled(box->size());
    // Most of the box's face stands out from the black around it.
    const QImage face = image.copy(indicator.adjusted(2, 2, -2, -2));
    QVERIFY(pixelsNear(face, Qt::black, 60) < face.width() * face.height() / 2);
}

void FormLookTest::toolbarButtonShowsFocus() {
    form1_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1_));
    QToolButton* button = form1_->ToolButton2;
    form1_->ToolButton1->setFocus();
    const QImage unfocused = picture(button);
    button->setFocus();
    QVERIFY(button->hasFocus());
    QVERIFY(picture(button) != unfocused);
}

void FormLookTest::kindCirclesLieInsideTheirGroup() {
    form1_->Panel2->show();
    RadioGroup* group = form1_->tipof;
    QTRY_VERIFY(group->item(0)->isVisible());
    const QRect contents = group->contentsRect();
    for (int i = 0; group->item(i); ++i) {
        QRadioButton* button = group->item(i);
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect circle =
            button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        QVERIFY2(button->rect().contains(circle), qPrintable(button->text()));
        QVERIFY2(contents.contains(circle.translated(button->pos())), qPrintable(button->text()));
        QVERIFY(button->height() >= button->sizeHint().height());
    }
}

void FormLookTest::fourDigitCountFitsItsField() {
    for (SpinEdit* spin : {form1_->partes, form1_->partes2}) {
        spin->setValue(1124);
        auto* edit = spin->findChild<QLineEdit*>();
        QVERIFY(edit);
        // The field keeps two pixels each side of the text and one for the
        // cursor; a wider text scrolls and loses its first digit.
        const int room =
            edit->width() - 4 - edit->textMargins().left() - edit->textMargins().right();
        QVERIFY2(spin->fontMetrics().horizontalAdvance(QStringLiteral("1124")) + 1 <= room,
                 qPrintable(spin->objectName()));
    }
}

void FormLookTest::mainWindowOpensOnTheScreen() {
    const QRect available = form1_->screen()->availableGeometry();
    QTRY_VERIFY(available.contains(form1_->frameGeometry()));
    if (available.contains(QRect(QPoint(89, 126), form1_->frameGeometry().size()))) {
        QCOMPARE(form1_->frameGeometry().topLeft(), QPoint(89, 126));
    }
    QCOMPARE(form1_->size(), QSize(586, 338));
}

void FormLookTest::folderChooserOpensCentredOverTheMainWindow() {
    test::TempDir dir;
    const std::string source = dir.file("datos.bin");
    test::writeBytes(source, test::patternBytes(3 * 1024 * 1024));
    form1_->chooseSplitFile(displayText(source));
    form1_->cguardar1->setChecked(false);
    QRect shown;
    dialogs_->onModal = [&](QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        shown = dialog.frameGeometry();
        dialog.reject();
    };
    form1_->Button1->click();
    QCOMPARE(dialogs_->modalCount, 1);
    const QRect available = form1_->screen()->availableGeometry();
    QVERIFY(available.contains(shown));
    const QPoint offset = shown.center() - form1_->frameGeometry().center();
    // Within the frame's few pixels, which are known only once it shows.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
}

void FormLookTest::readOutsTellTheirValues() {
    test::TempDir dir;
    const std::string source = dir.file("datos.bin");
    test::writeBytes(source, test::patternBytes(12345 * 1024 + 5));
    form1_->chooseSplitFile(displayText(source));
    const auto said = [](QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face->text(QAccessible::Name) + u'|' + face->text(QAccessible::Value) + u'|' +
               face->text(QAccessible::Description);
    };
    for (const auto& [widget, value] :
         {std::pair<QWidget*, QString>{form1_->tamanyo, "kilobytes: 12345|"},
          {form1_->tamanyo2, "megabytes: 12,06|"},
          {form1_->partes, "|9|"},
          {form1_->nombref, displayText(source)}}) {
        QVERIFY2(said(widget).contains(value), qPrintable(said(widget)));
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(form1_->partes)->valueInterface()->currentValue(),
        QVariant(qlonglong{9}));

    test::TempDir pieces;
    test::writeOwnSet(pieces, "juego.bin", test::patternBytes(5 * 1024 * 1024), 2 * 1024 * 1024);
    form1_->Panel2->show();
    form1_->chooseJoinPiece(displayText(pieces.file("juego.bin001-3")));
    QVERIFY(said(form1_->partes2).contains(QStringLiteral("|3|")));
    QVERIFY(said(form1_->resmb).contains(QStringLiteral("5")));
    QVERIFY(said(form1_->nombref2).contains(QStringLiteral("juego.bin")));
}

int main(int argc, char** argv) {
    // A small screen of its own, at the scale this build was made for.
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 900,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", ZELKO_SCALE);
    QApplication application(argc, argv);
    installClassicFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    FormLookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FormLookTest.moc"
