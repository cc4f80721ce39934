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
#include <memory>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "state/ProgramState.h"
#include "support/FormFixture.h"
#include "support/OwnSet.h"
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
    void commandsShowFocusInTheirTextColour_data();
    void commandsShowFocusInTheirTextColour();
    void kindCirclesLieInsideTheirGroup();
    void noControlCoversAnother();
    void fourDigitCountFitsItsField();
    void mainWindowOpensOnTheScreen();
    void folderChooserOpensCentredOverTheMainWindow();
    void readOutsTellTheirValues();

private:
    std::unique_ptr<test::FormFixture> f_;
};

void FormLookTest::init() {
    f_ = std::make_unique<test::FormFixture>();
    QVERIFY(QTest::qWaitForWindowExposed(&f_->form1));
}

void FormLookTest::cleanup() {
    f_.reset();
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
    auto* widget = f_->form1.findChild<QWidget*>(switched);
    QVERIFY(widget);
    QWidget* drawn = item >= 0 ? static_cast<QWidget*>(f_->form1.tipof->item(item)) : widget;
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
    QCheckBox* box = f_->form1.cguardar1;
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

// Controls added beside the design's own (the named part sizes, the boxes
// on the split panel) sit in free space: no two shown on one panel meet.
void FormLookTest::noControlCoversAnother() {
    TForm1& form = f_->form1;
    for (QWidget* panel : std::initializer_list<QWidget*>{form.Panel1, form.Panel3, form.Panel4,
                                                          form.Panel2, form.Panel6}) {
        const QList<QWidget*> children =
            panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < children.size(); ++i) {
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                QWidget* a = children[i];
                QWidget* b = children[j];
                if (a->isHidden() || b->isHidden()) {
                    continue;
                }
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + " meets " + b->objectName()));
            }
        }
    }
}

void FormLookTest::toolbarButtonShowsFocus() {
    f_->form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f_->form1));
    QToolButton* button = f_->form1.ToolButton2;
    f_->form1.ToolButton1->setFocus();
    const QImage unfocused = picture(button);
    button->setFocus();
    QVERIFY(button->hasFocus());
    QVERIFY(picture(button) != unfocused);
}

void FormLookTest::commandsShowFocusInTheirTextColour_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("text");
    QTest::newRow("Dividir >>") << "Button1" << QColor(Qt::red);
    QTest::newRow("Juntar >>") << "Button3" << QColor(Qt::red);
    QTest::newRow("lime box on black, split") << "cguardar1" << QColor(Qt::green);
    QTest::newRow("check box, join") << "cguardar2" << QColor();
}

// The focus frame is a line of the text's colour around the caption (the
// style's own was a thin highlight line that the grey button and the
// black box all but hid): focused, the control has a frame's worth more
// pixels of that colour, outside the caption's letters.
void FormLookTest::commandsShowFocusInTheirTextColour() {
    QFETCH(QString, control);
    QFETCH(QColor, text);
    auto* widget = f_->form1.findChild<QWidget*>(control);
    QVERIFY(widget);
    if (!text.isValid()) {
        text = widget->palette().color(QPalette::WindowText);
    }
    for (QWidget* panel = widget->parentWidget(); panel != &f_->form1;
         panel = panel->parentWidget()) {
        panel->show();
    }
    // The join panel's controls wait for a set.
    widget->setEnabled(true);
    f_->form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f_->form1));
    f_->form1.ToolButton1->setFocus();
    const int unfocused = pixelsNear(picture(widget), text, 60);
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const int focused = pixelsNear(picture(widget), text, 60);
    // A dotted frame lights every other pixel of its outline.
    const int frame = (widget->width() + widget->height()) / 2;
    QVERIFY2(
        focused - unfocused >= frame,
        qPrintable(QStringLiteral("%1 -> %2 (frame %3)").arg(unfocused).arg(focused).arg(frame)));
}

void FormLookTest::kindCirclesLieInsideTheirGroup() {
    f_->form1.Panel2->show();
    RadioGroup* group = f_->form1.tipof;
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
    for (SpinEdit* spin : {f_->form1.partes, f_->form1.partes2}) {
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
    const QRect available = f_->form1.screen()->availableGeometry();
    QTRY_VERIFY(available.contains(f_->form1.frameGeometry()));
    if (available.contains(QRect(QPoint(89, 126), f_->form1.frameGeometry().size()))) {
        QCOMPARE(f_->form1.frameGeometry().topLeft(), QPoint(89, 126));
    }
    QCOMPARE(f_->form1.size(), QSize(586, 338));
}

void FormLookTest::folderChooserOpensCentredOverTheMainWindow() {
    test::TempDir dir;
    const std::string source = dir.file("datos.bin");
    test::writeBytes(source, test::patternBytes(3 * 1024 * 1024));
    f_->form1.chooseSplitFile(source);
    f_->form1.cguardar1->setChecked(false);
    QRect shown;
    f_->dialogs.onModal = [&](QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        shown = dialog.frameGeometry();
        dialog.reject();
    };
    f_->form1.Button1->click();
    QCOMPARE(f_->dialogs.modalCount, 1);
    const QRect available = f_->form1.screen()->availableGeometry();
    QVERIFY(available.contains(shown));
    const QPoint offset = shown.center() - f_->form1.frameGeometry().center();
    // Within the frame's few pixels, which are known only once it shows.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
}

void FormLookTest::readOutsTellTheirValues() {
    test::TempDir dir;
    const std::string source = dir.file("datos.bin");
    test::writeBytes(source, test::patternBytes(12345 * 1024 + 5));
    f_->form1.chooseSplitFile(source);
    const auto said = [](QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face->text(QAccessible::Name) + u'|' + face->text(QAccessible::Value) + u'|' +
               face->text(QAccessible::Description);
    };
    for (const auto& [widget, value] :
         {std::pair<QWidget*, QString>{f_->form1.tamanyo, "kilobytes: 12345|"},
          {f_->form1.tamanyo2, "megabytes: 12,06|"},
          {f_->form1.partes, "|9|"},
          {f_->form1.nombref, displayText(source)}}) {
        QVERIFY2(said(widget).contains(value), qPrintable(said(widget)));
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(f_->form1.partes)->valueInterface()->currentValue(),
        QVariant(qlonglong{9}));

    test::TempDir pieces;
    test::writeOwnSet(pieces, "juego.bin", test::patternBytes(5 * 1024 * 1024), 2 * 1024 * 1024);
    f_->form1.Panel2->show();
    f_->form1.chooseJoinPiece(pieces.file("juego.bin001-3"));
    QVERIFY(said(f_->form1.partes2).contains(QStringLiteral("|3|")));
    QVERIFY(said(f_->form1.resmb).contains(QStringLiteral("5")));
    QVERIFY(said(f_->form1.nombref2).contains(QStringLiteral("juego.bin")));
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
