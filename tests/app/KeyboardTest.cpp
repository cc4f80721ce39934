#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "fileio/Catalog.h"
#include "support/FormFixture.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"
#include "support/WindowTestMain.h"
#include "ui/CatalogTranslator.h"
#include "ui/ProgressWindow.h"
#include "ui/SpinEdit.h"

using namespace zelko;

// The split and join panels and the progress window from the keyboard, in
// Spanish and in English: every control has a key of its own in its panel
// (Alt and the underlined letter; a caption's label gives its box one), the
// key does what a click does, and Tab goes through the panel as it reads.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void splitPanel_data() { languages(); }
    void splitPanel();
    void joinPanel_data() { languages(); }
    void joinPanel();
    void progressWindow_data() { languages(); }
    void progressWindow();

private:
    static void languages();
    // Chooses the language of the row, as the program does at its start.
    void useRowLanguage();

    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<Translations> translations_;
};

namespace {

// The letter after a single "&" of a caption, lower case; none without one.
QChar mnemonicOf(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QChar('&')) {
            if (caption[i + 1] != QChar('&')) {
                return caption[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// A control of a panel with its key, and the widget that takes the focus
// when it is pressed (a label's box, else the control itself).
struct Keyed {
    QWidget* control;
    QChar key;
    QWidget* focused;
};

// Every control of a panel a person can use, with its key: the buttons
// (the items of a group box go by the group's title), the group boxes and
// the labels of edit boxes. Fails for a control with no key, a key used
// twice, and an edit box that no label names.
std::vector<Keyed> keyedControls(QWidget* panel) {
    std::vector<Keyed> keyed;
    QStringList problems;
    QList<QWidget*> boxes;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(panel) || widget->objectName().isEmpty()) {
            continue;
        }
        // A group box's items, a spin box's own line.
        if (qobject_cast<QGroupBox*>(widget->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) {
            continue;
        }
        QString caption;
        QWidget* focused = widget;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            caption = group->title();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->buddy() || qobject_cast<QLabel*>(label->buddy())) {
                continue;
            }
            caption = label->text();
            focused = label->buddy();
        } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<SpinEdit*>(widget)) {
            boxes << widget;
            continue;
        } else {
            continue;
        }
        const QChar key = mnemonicOf(caption);
        if (key.isNull()) {
            problems << QStringLiteral("%1 \"%2\" has no key").arg(widget->objectName(), caption);
            continue;
        }
        for (const Keyed& other : keyed) {
            if (other.key == key) {
                problems << QStringLiteral("%1 and %2 share Alt+%3")
                                .arg(other.control->objectName(), widget->objectName(), key);
            }
        }
        keyed.push_back({widget, key, focused});
    }
    for (QWidget* box : boxes) {
        const bool named = std::any_of(keyed.begin(), keyed.end(), [box](const Keyed& k) {
            return k.focused == box && k.control != box;
        });
        if (!named) {
            problems << box->objectName() + QStringLiteral(" has no label with a key");
        }
    }
    if (!problems.isEmpty()) {
        qWarning("%s", qPrintable(problems.join(QStringLiteral("; "))));
        return {};
    }
    return keyed;
}

void pressAlt(QWidget* window, QChar key) {
    QTest::keyClick(window, static_cast<Qt::Key>(Qt::Key_A + (key.unicode() - 'a')),
                    Qt::AltModifier);
}

// The names of the widgets Tab goes through from `first`, round to it.
QStringList tabWalk(QWidget* first, qsizetype stops) {
    first->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i <= stops && QApplication::focusWidget(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return visited;
}

// Presses the key of each control that works with the panel as it is, but
// its buttons: each takes the focus, and a box or a circle its click.
void pressFieldKeys(QWidget* window, const std::vector<Keyed>& keyed) {
    QVERIFY(!keyed.empty());
    for (const Keyed& k : keyed) {
        if (qobject_cast<QPushButton*>(k.control)) {
            continue;
        }
        if (!k.focused->isEnabled()) {
            // The group of kinds only shows what was read.
            QVERIFY2(qobject_cast<QGroupBox*>(k.control), qPrintable(k.control->objectName()));
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(k.control);
        const bool checked = button && button->isChecked();
        pressAlt(window, k.key);
        QTRY_COMPARE(QApplication::focusWidget(), k.focused);
        if (qobject_cast<QCheckBox*>(k.control)) {
            QTRY_COMPARE(button->isChecked(), !checked);
        } else if (qobject_cast<QRadioButton*>(k.control)) {
            QTRY_VERIFY(button->isChecked());
        }
    }
}

// Presses the key of the panel's button, whose command then runs.
void pressCommandKey(QWidget* window, const std::vector<Keyed>& keyed) {
    const auto command = std::find_if(keyed.begin(), keyed.end(), [](const Keyed& k) {
        return qobject_cast<QPushButton*>(k.control) != nullptr;
    });
    QVERIFY(command != keyed.end());
    QSignalSpy clicked(command->control, SIGNAL(clicked()));
    pressAlt(window, command->key);
    QTRY_COMPARE(clicked.count(), 1);
}

}  // namespace

void KeyboardTest::languages() {
    QTest::addColumn<QByteArray>("lang");
    QTest::newRow("Spanish") << QByteArray("es_ES.UTF-8");
    QTest::newRow("English") << QByteArray("en_US.UTF-8");
}

void KeyboardTest::init() {
    dir_ = std::make_unique<test::TempDir>();
}

void KeyboardTest::cleanup() {
    translations_.reset();
    useLanguage(Language::Spanish);
    dir_.reset();
}

void KeyboardTest::useRowLanguage() {
    QFETCH(QByteArray, lang);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANGUAGE");
    ::setenv("LANG", lang.constData(), 1);
    std::setlocale(LC_ALL, "");
    useLanguage(chooseLanguage(LocaleSettings::fromEnvironment()));
    translations_ = std::make_unique<Translations>(currentLanguage());
}

void KeyboardTest::splitPanel() {
    useRowLanguage();
    test::FormFixture f;
    TForm1& form = f.form1;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const std::string source = dir_->file("datos.bin");
    test::writeBytes(source, test::patternBytes(5000));
    form.openPaths({source});
    QVERIFY(form.Panel1->isVisible());
    form.crecuperacion->setChecked(true);
    // The toolbar, the left strip, the right side, the bottom strip; the
    // checked size is the circles' one stop.
    const QStringList order{"ToolButton1",   "ToolButton2", "ToolButton3", "RadioButton1",
                            "cmbytes",       "cmb",         "cnumeradas",  "crecuperacion",
                            "nrecuperacion", "cguardar1",   "partes",      "Button1",
                            "csuma",         "nombref"};
    QCOMPARE(tabWalk(form.ToolButton1, order.size()), order + QStringList{order.front()});
    form.crecuperacion->setChecked(false);

    const std::vector<Keyed> keyed = keyedControls(form.Panel1);
    // Diskette, custom, the four named sizes, megabytes, kilobytes, numbered,
    // recovery and its count, the folder, the count of pieces, "Dividir",
    // the checksum list and the original's name.
    QCOMPARE(keyed.size(), std::size_t{16});
    pressFieldKeys(&form, keyed);
    // The last size circle pressed may be larger than the file.
    form.cpersonalizada->setChecked(true);
    test::FormFixture::retype(form.cmb, QStringLiteral("2"));
    pressCommandKey(&form, keyed);
    // "Dividir >>" split the file, with the boxes its keys ticked.
    QVERIFY2(std::filesystem::exists(dir_->file("datos.bin.sha256")),
             qPrintable(f.dialogs.messages.join(QChar('\n'))));
    QVERIFY(std::filesystem::exists(dir_->file("datos.bin.par2")));
}

void KeyboardTest::joinPanel() {
    useRowLanguage();
    test::FormFixture f;
    TForm1& form = f.form1;
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto data = test::patternBytes(3000);
    const auto pieces = test::writeOwnSet(*dir_, "a.bin", data, 1024);
    form.openPaths({pieces[1]});
    QVERIFY(form.Panel2->isVisible());
    const QStringList order{"ToolButton1", "ToolButton2", "ToolButton3", "nombref2", "partes2",
                            "resmb",       "celiminar",   "cguardar2",   "Button3"};
    QCOMPARE(tabWalk(form.ToolButton1, order.size()), order + QStringList{order.front()});

    const std::vector<Keyed> keyed = keyedControls(form.Panel2);
    // The file, the count, the size, delete, the folder, the kinds, "Juntar".
    QCOMPARE(keyed.size(), std::size_t{7});
    pressFieldKeys(&form, keyed);
    pressCommandKey(&form, keyed);
    // "Juntar >>" joined the set and, with "Eliminar" ticked by its key,
    // deleted the pieces.
    QTRY_VERIFY(!std::filesystem::exists(pieces[0]));
    QCOMPARE(test::readBytes(dir_->file("a.bin")), data);
}

void KeyboardTest::progressWindow() {
    useRowLanguage();
    ProgressWindow progress;
    progress.step(ProgressStep{"x", 1, 10, 1, 1});
    QProgressDialog* dialog = progress.dialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    const QChar key = mnemonicOf(cancel->text());
    QVERIFY2(!key.isNull(), qPrintable(cancel->text()));
    pressAlt(dialog, key);
    QTRY_VERIFY(dialog->wasCanceled());
}

ZELKO_WINDOW_TEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
