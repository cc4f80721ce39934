/*
 * Checks that the program's wording follows the locale variables of the environment. Each data row
 * gives those variables and the language expected from them; the test sets them, picks the
 * language the way the program does, and only then builds the windows, messages and figures whose
 * texts it compares. The order matters, because texts are read from objects made after the choice.
 * One scripted dialogs object serves both windows, so its messages are found by the order in which
 * they were raised. The chosen language is global state, and it is put back after each row.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "fileio/Catalog.h"
#include "fileio/IoError.h"
#include "join/JoinTexts.h"
#include "state/Cancelled.h"
#include "state/ProgramState.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestMain.h"
#include "ui/CatalogTranslator.h"
#include "ui/EndNotice.h"
#include "ui/PathText.h"
#include "ui/ProgressWindow.h"
#include "ui/RadioGroup.h"
#include "ui/TransferRate.h"

using namespace zelko;

// The program's texts, the forms' and the toolkit's own in the language the
// environment asks for, as the program starts them: Spanish, the texts as
// written, under C, POSIX and es_*; English under en_* and any language with
// no catalog of its own, unless LANGUAGE asks otherwise.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name without _data: it runs first, and the test
    // then runs once for each row it adds.
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void cleanup();
};

namespace {

// An empty value removes the variable instead of setting it to an empty string, so a row's
// QByteArray() means "not set".
void setVariable(const char* name, const QByteArray& value) {
    if (value.isEmpty()) {
        ::unsetenv(name);
    } else {
        ::setenv(name, value.constData(), 1);
    }
}

// Gives an empty string when the resource cannot be opened, which matches neither language's title
// and so fails the comparison. The trim drops the line end that readLine() keeps.
QString guideFirstLine() {
    QFile guide(QStringLiteral(":/text/guia.txt"));
    return guide.open(QIODevice::ReadOnly) ? QString::fromUtf8(guide.readLine()).trimmed()
                                           : QString();
}

}  // namespace

// The values of a row are streamed in the order of these columns, and QFETCH later finds them by
// name and type; a change here must be made in all three places.
void LanguageTest::textsFollowTheLanguage_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<bool>("english");

    QTest::newRow("C.UTF-8") << QByteArray() << QByteArray("C.UTF-8") << QByteArray() << false;
    // LC_ALL outranks LANG, so the locale is POSIX although LANG says English, and under it even
    // LANGUAGE=en leaves the texts in Spanish.
    QTest::newRow("POSIX, LANGUAGE ignored")
        << QByteArray("POSIX") << QByteArray("en_US.UTF-8") << QByteArray("en") << false;
    QTest::newRow("es_ES") << QByteArray() << QByteArray("es_ES.UTF-8") << QByteArray() << false;
    QTest::newRow("en_US") << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray() << true;
    QTest::newRow("LC_ALL over LANG")
        << QByteArray("en_US.UTF-8") << QByteArray("es_ES.UTF-8") << QByteArray() << true;
    // A language with no catalog, whose locale this system may not even have.
    QTest::newRow("de_DE") << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray() << true;
    QTest::newRow("es_ES, LANGUAGE=en")
        << QByteArray() << QByteArray("es_ES.UTF-8") << QByteArray("en") << true;
    // LANGUAGE is a list in order of preference: fr has no catalog, so the next entry, es, wins
    // over the English of LANG.
    QTest::newRow("en_US, LANGUAGE=fr:es")
        << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("fr:es") << false;
}

void LanguageTest::textsFollowTheLanguage() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(bool, english);
    setVariable("LC_ALL", lcAll);
    // LC_MESSAGES ranks between LC_ALL and LANG, so one inherited from the caller's environment
    // would override the row's LANG.
    setVariable("LC_MESSAGES", {});
    setVariable("LANG", lang);
    setVariable("LANGUAGE", language);
    // When the system lacks the locale this returns null and changes nothing. The result is not
    // checked, so the row goes on either way.
    std::setlocale(LC_ALL, "");
    useLanguage(chooseLanguage(LocaleSettings::fromEnvironment()));
    QCOMPARE(currentLanguage() == Language::English, english);
    // Declared before the windows and dialogs below, so it is destroyed after them and stays alive
    // for the whole row.
    const Translations translations(currentLanguage());
    // Picks the wording the row expects. Both literals are UTF-8, which the accented Spanish
    // needs.
    const auto expect = [english](const char* spanish, const char* inEnglish) {
        return QString::fromUtf8(english ? inEnglish : spanish);
    };

    // The folder chooser: its form's strings and its own.
    ProgramState state;
    test::ScriptedDialogs dialogs;
    TForm2 chooser(state, dialogs);
    QCOMPARE(chooser.windowTitle(), expect("Seleccione un directorio...", "Select a folder..."));
    QCOMPARE(chooser.ToolButton1->text().trimmed(), expect("Ok", "OK"));
    QCOMPARE(chooser.ToolButton2->text(), expect("Crear directorio", "Create folder"));
    QCOMPARE(chooser.findChild<QLabel*>(QStringLiteral("barraText"))->accessibleName(),
             expect("Carpeta seleccionada", "Selected folder"));
    // An invalid index leaves no folder selected, which is what makes the click below raise its
    // message instead of asking for a folder name.
    chooser.dir2->setCurrentIndex({});
    chooser.ToolButton2Click();
    // value(0) gives an empty string when no message was raised, so that case fails the comparison
    // instead of reading past the end.
    QCOMPARE(dialogs.messages.value(0),
             expect("Seleccione primero la carpeta en la que quiere crear una carpeta nueva",
                    "First select the folder in which you want to create a new folder"));

    // The main window: its form's captions and tips, the texts its code
    // writes, what a screen reader says, and the logo's words.
    TForm1 window(state, dialogs);
    // The shown texts are read from the window while this table is built. Where section() is used,
    // only the part before the separator is compared, so the rest of that tip is not checked here.
    const struct {
        QString shown;
        const char* spanish;
        const char* english;
    } captions[] = {
        {window.ToolButton1->text(), " Abrir un fichero para DIVIDIR... ",
         " Open a file to SPLIT... "},
        {window.ToolButton3->text(), "Sobre Zelko... / Ayuda", "About Zelko... / Help"},
        {window.Button1->text(), "&Dividir >>", "&Split >>"},
        {window.Button3->text(), "&Juntar >>", "&Join >>"},
        {window.cpersonalizada->text(), "&Personalizada...", "C&ustom..."},
        {window.ccorreo->text(), "Corr&eo", "&E-mail"},
        {window.cnumeradas->text(), "Partes &numeradas (fichero.001)",
         "&Numbered pieces (file.001)"},
        {window.crecuperacion->toolTip().section(QLatin1Char(','), 0, 0),
         "Escribe fichero.par2 y ficheros .vol junto a las partes",
         "Writes file.par2 and .vol files beside the pieces"},
        {window.Label14->text(), "partes recons&truibles", "re&buildable pieces"},
        {window.celiminar->text(), "&Eliminar las partes originales",
         "&Delete the original pieces"},
        {window.tipof->items().value(2), "Numerada (.001)", "Numbered (.001)"},
        {window.Memo2->toPlainText().section(QLatin1Char('\n'), 0, 0),
         "Programa gratuito del equipo de Zelko.", "A free program from the Zelko team."},
        {window.Button2->text(), "Ok", "OK"},
        {window.ToolButton1->toolTip().section(QStringLiteral(" ("), 0, 0),
         "Abrir un fichero para dividirlo", "Open a file to split it"},
        {window.cmb->accessibleName(), "Tamaño de las partes en kilobytes",
         "Piece size in kilobytes"},
    };
    for (const auto& caption : captions) {
        QCOMPARE(caption.shown, expect(caption.spanish, caption.english));
    }
    // Only the start is compared, since what follows the parenthesis is not fixed here.
    QVERIFY(window.RadioButton1->text().startsWith(expect("D&iskette (", "&Diskette (")));
    // Each caption fits its control in either language: none is cut.
    QStringList cut;
    // Laid out as shown, hidden panels too.
    for (QLayout* layout : window.findChildren<QLayout*>()) {
        // The test never shows the window, so without this the widths read below could still be
        // those from before any layout.
        layout->activate();
    }
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        // A label that wraps its words gets an empty text here and is skipped below: it can take
        // more lines, so its width on one line says nothing.
        QString text = label && !label->wordWrap() ? label->text() : button ? button->text() : "";
        // The ampersand marks the shortcut letter and is not drawn: "C&ustom..." is measured as
        // "Custom...".
        text = text.trimmed().remove(QLatin1Char('&'));
        if (text.isEmpty()) {
            continue;
        }
        const int needed = control->fontMetrics().horizontalAdvance(text);
        // A box's or a circle's caption has the room its style leaves it.
        int room = control->width();
        const bool box = qobject_cast<const QCheckBox*>(control) != nullptr;
        if (box || qobject_cast<const QRadioButton*>(control)) {
            // The style works out the room from the control's rectangle less the indicator and its
            // gap, so the option must carry the control's own state and size.
            QStyleOptionButton option;
            option.initFrom(control);
            option.text = text;
            room = control->style()
                       ->subElementRect(
                           box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                           &option, control)
                       .width();
        }
        // A caption exactly as wide as its room still fits. Those too wide are gathered, not
        // failed at once, so one run names them all with their figures.
        if (needed > room) {
            cut << QStringLiteral("%1 \"%2\" (%3 of %4 px)")
                       .arg(control->objectName(), text)
                       .arg(room)
                       .arg(needed);
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    QFile shownLogo(QStringLiteral(":/images/logo.jpg"));
    QFile logo(QString::fromUtf8(english ? ZELKO_SOURCE_DIR "/app/resources/images/logo.en.jpg"
                                         : ZELKO_SOURCE_DIR "/app/resources/images/logo.jpg"));
    // Both must be open before they are compared: two files that failed to open would read as
    // empty and pass as equal.
    QVERIFY(shownLogo.open(QIODevice::ReadOnly) && logo.open(QIODevice::ReadOnly));
    // The resource path is the same in both languages, so equal bytes show that the right picture
    // stands behind it.
    QVERIFY(shownLogo.readAll() == logo.readAll());
    window.openPaths({"/datos/no-existe.bin"});
    // Index 1, because the folder chooser's message was the first one recorded in the same object.
    QCOMPARE(dialogs.messages.value(1),
             expect("No existe el fichero \"/datos/no-existe.bin\": no se ha abierto nada.",
                    "The file \"/datos/no-existe.bin\" does not exist: nothing has been opened."));

    // The toolkit layer: the progress window, the notification, the
    // figures and the file layer's messages.
    ProgressWindow progress;
    QCOMPARE(progress.dialog()->findChild<QPushButton*>()->text(), expect("&Cancelar", "&Cancel"));
    QCOMPARE(EndNotice::summary(EndNotice::Command::Join, EndNotice::Outcome::Failed),
             expect("No se pudieron juntar las partes", "The pieces could not be joined"));
    // The total is exactly 1024 MB and is still written in megabytes, not as 1 GB.
    QCOMPARE(toQString(amountText(312 * 1024 * 1024, 1024 * 1024 * 1024)),
             expect("312 de 1024 MB", "312 of 1024 MB"));
    // One second takes the singular "queda"; the next case, 190 s, is 3 × 60 + 10 and takes the
    // plural "quedan".
    QCOMPARE(toQString(timeLeftText(1)), expect("queda 1 s", "1 s left"));
    QCOMPARE(toQString(timeLeftText(190)), expect("quedan 3 min 10 s", "3 min 10 s left"));
    // ENOENT is 2 on Linux. The reason is worded by the program: the C library's English text says
    // "directory", not "folder".
    QCOMPARE(toQString(IoError(IoError::Op::Open, ENOENT, "/datos/a.bin").what()),
             expect("No se puede abrir el fichero /datos/a.bin: No existe el fichero o la "
                    "carpeta (error 2)",
                    "Cannot open the file /datos/a.bin: No such file or folder (error 2)"));
    // The core's sentences: placeholders that English puts in another
    // order (the missing piece), the form the language gives a count,
    // sentences made whole from what were parts, a cancelled operation.
    Verification partial;
    // Two of three pieces are listed, so one is left over, and the sentence must say "one piece"
    // in the singular.
    partial.mode = Verification::Mode::Checked;
    partial.file = "/datos/a.sha256";
    partial.piecesListed = 2;
    partial.pieces = 3;
    const struct {
        // A std::string and not a pointer: Cancelled().what() points into a temporary, so its text
        // has to be copied before that is gone.
        std::string text;
        const char* spanish;
        const char* english;
    } core[] = {
        {join_texts::done(1, "/datos/a.bin"), "1 fichero juntado correctamente en /datos/a.bin",
         "1 file joined successfully into /datos/a.bin"},
        {join_texts::done(3, "/datos/a.bin"), "3 ficheros juntados correctamente en /datos/a.bin",
         "3 files joined successfully into /datos/a.bin"},
        {join_texts::missingPiece(2, "/datos/a.bin.002"),
         "No existe la parte número 2 (fichero: /datos/a.bin.002) ",
         "Piece number 2 does not exist (file: /datos/a.bin.002) "},
        {join_texts::cannotRebuild({2, 1, 6, 1, true, "/datos/a.par2"}),
         "No se puede juntar: faltan 2 partes y hay 1 dañada; los datos de recuperación solo "
         "pueden reconstruir 1 (/datos/a.par2). No se ha escrito nada",
         "Cannot join: 2 pieces are missing and 1 is damaged; the recovery data can only rebuild "
         "1 (/datos/a.par2). Nothing was written"},
        {join_texts::verification(partial),
         "Comprobado con /datos/a.sha256 (SHA-256 de 2 de las 3 partes); una parte no está en la "
         "lista y no se ha comprobado",
         "Checked with /datos/a.sha256 (SHA-256 of 2 of the 3 pieces); one piece is not on the "
         "list and has not been checked"},
        {Cancelled().what(), "Operación cancelada", "Operation cancelled"},
    };
    // Compared without trimming, so the space that ends the missing piece's sentence counts too.
    for (const auto& row : core) {
        QCOMPARE(toQString(row.text), expect(row.spanish, row.english));
    }
    QCOMPARE(guideFirstLine(), expect("Zelko v1.5 << Guía de Uso >> guía número 001-1203",
                                      "Zelko v1.5 << User's Guide >> guide number 001-1203"));

    // Qt's own buttons, from Qt's translations in Spanish.
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    // The message box keeps the shortcut mark in its caption, while the button box's Cancel below
    // is expected without one.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), expect("&Sí", "&Yes"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), expect("Cancelar", "Cancel"));
}

// Qt Test calls this after each row, also when a failed comparison has made the test return early,
// so no row leaves its language behind.
void LanguageTest::cleanup() {
    // The other tests of the program speak Spanish.
    useLanguage(Language::Spanish);
}

ZELKO_WINDOW_TEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
