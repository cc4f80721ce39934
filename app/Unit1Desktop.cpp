// The main window's ties to the desktop: files handed over from outside
// (command line, drag and drop) and the keyboard.

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <filesystem>

#include "app/Unit1.h"
#include "fileio/FileSystem.h"
#include "format/SetFormat.h"
#include "ui/AccessibleValue.h"
#include "ui/CatalogTranslator.h"
#include "ui/Dialogs.h"
#include "ui/EnterClicks.h"
#include "ui/PathText.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

namespace zelko {
namespace {

// Whether the join side reads the file as a piece of a set, asking the
// readers it would choose from. Anything else is a file to split.
bool joinRecognises(const std::string& path) {
    return formatFor(path).recognises(path);
}

// The path from the root, without "." or ".." steps, as a dialog gives it.
std::string fullPath(const std::string& path) {
    return std::filesystem::path(absolutePath(path)).lexically_normal().string();
}

}  // namespace

void TForm1::openPaths(const std::vector<std::string>& paths, OpenAs as) {
    if (paths.empty()) {
        return;
    }
    if (paths.size() > 1) {
        dialogs_.showMessage(
            this, formatText(qtr("Zelko abre un solo fichero cada vez y ha recibido {1}: no se ha "
                                 "abierto ninguno. Elija uno con \"Abrir un fichero para "
                                 "DIVIDIR...\" o \"Abrir partes para JUNTAR...\"."),
                             {QString::number(paths.size())}));
        return;
    }
    if (directoryExists(paths.front())) {
        dialogs_.showMessage(
            this, formatText(qtr("\"{1}\" es una carpeta, no un fichero: no se ha abierto nada."),
                             {displayText(paths.front())}));
        return;
    }
    if (!fileExists(paths.front())) {
        dialogs_.showMessage(this,
                             formatText(qtr("No existe el fichero \"{1}\": no se ha abierto nada."),
                                        {displayText(paths.front())}));
        return;
    }
    const std::string path = fullPath(paths.front());
    guard_.run([this, &path, as] {
        // The about panel hides the toolbar; a file handed over brings the
        // window back to its commands first.
        if (pcredit->isVisible()) {
            Button2Click();
        }
        // As the toolbar commands do, with the path in place of the dialog.
        if (as == OpenAs::Join || (as == OpenAs::Either && joinRecognises(path))) {
            Panel1->hide();
            Panel2->show();
            chooseJoinPiece(path);
        } else {
            Panel2->hide();
            Panel1->show();
            chooseSplitFile(path);
        }
    });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            event->ignore();
            // Out of the drop: a message box inside it would hold the
            // dragging program too.
            QTimer::singleShot(0, this, [this, url] {
                dialogs_.showMessage(
                    this, formatText(qtr("Zelko solo abre ficheros de este equipo, y \"{1}\" no "
                                         "lo es: no se ha abierto nada."),
                                     {url.toDisplayString()}));
            });
            return;
        }
    }
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, urls] {
        guard_.run([this, &urls] {
            std::vector<std::string> paths;
            for (const QUrl& url : urls) {
                paths.push_back(localPath(url));
            }
            openPaths(paths);
        });
    });
}

void TForm1::setUpKeyboard() {
    // The captions stay as they are; the keys go in the tooltips.
    const struct {
        QToolButton* button;
        QKeySequence keys;
        const char* tip;
    } commands[] = {
        {ToolButton1, QKeySequence(Qt::CTRL | Qt::Key_D), N_("Abrir un fichero para dividirlo")},
        {ToolButton2, QKeySequence(Qt::CTRL | Qt::Key_J),
         N_("Abrir una parte para juntar su juego")},
        {ToolButton3, QKeySequence(Qt::Key_F1), N_("Sobre Zelko y la guía de uso")},
    };
    for (const auto& command : commands) {
        // A button's shortcut works only while it is shown: not while the
        // about panel hides the toolbar.
        command.button->setShortcut(command.keys);
        command.button->setToolTip(QStringLiteral("%1 (%2)").arg(
            qtr(command.tip), command.keys.toString(QKeySequence::NativeText)));
        command.button->setFocusPolicy(Qt::StrongFocus);
    }
    // Escape leaves the about panel as its "Ok" does.
    auto* leaveAbout = new QShortcut(QKeySequence(Qt::Key_Escape), pcredit);
    leaveAbout->setContext(Qt::WindowShortcut);
    connect(leaveAbout, &QShortcut::activated, Button2, &QPushButton::click);
    // Enter on the web address opens it, as a click does.
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { guard_.run([this] { Edit1Click(); }); });

    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             ToolButton1, ToolButton2, ToolButton3, Button1, Button3, Button2}) {
        EnterClicks::install(button);
    }

    // Tab follows each panel as it reads, each strip from its top, a row
    // from its left: the toolbar; the split panel's left strip (the size,
    // the names, the recovery data and its count), its right side (the
    // folder, the count of pieces, "Dividir >>", the checksum list) and its
    // bottom strip; the join panel from the top; the about panel. The radio
    // buttons of the sizes take one stop, the checked one, and the arrows
    // move among them.
    const std::initializer_list<QWidget*> order = {
        ToolButton1, ToolButton2, ToolButton3,   RadioButton1,  cpersonalizada,
        cfat32,      ccd,         cdvd,          ccorreo,       cmbytes,
        cmb,         cnumeradas,  crecuperacion, nrecuperacion, cguardar1,
        partes,      Button1,     csuma,         nombref,       nombref2,
        partes2,     resmb,       celiminar,     cguardar2,     tipof,
        Button3,     Edit1,       Button2,       Memo1};
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous) {
            setTabOrder(previous, widget);
        }
        previous = widget;
    }

    // What a screen reader says for the fields whose caption is a separate
    // label, or that have none.
    const struct {
        QWidget* widget;
        const char* name;
    } names[] = {
        {cmbytes, N_("Tamaño de las partes en megabytes")},
        {cmb, N_("Tamaño de las partes en kilobytes")},
        {partes, N_("Partes resultantes")},
        {cbytes, N_("Tamaño de las partes en bytes")},
        {nrecuperacion, N_("Partes que podrán reconstruir los datos de recuperación")},
        {nombref, N_("Fichero original")},
        {nombref2, N_("Fichero resultante")},
        {partes2, N_("Partes")},
        {resmb, N_("Tamaño del fichero resultante en megabytes")},
        {tipof, N_("Tipo de fichero")},
        {Image1, N_("Logotipo de Zelko")},
        {Memo2, N_("Créditos")},
        {Edit1, N_("Dirección de la web de Zelko")},
        {Memo1, N_("Guía de uso")},
    };
    for (const auto& entry : names) {
        entry.widget->setAccessibleName(qtr(entry.name));
    }
    // The size read-outs say their value along with what it is.
    showsValue(*tamanyo, qtr("Tamaño del fichero original en kilobytes"));
    showsValue(*tamanyo2, qtr("Tamaño del fichero original en megabytes"));
    ToolButton1->setAccessibleName(qtr("Abrir un fichero para DIVIDIR"));
    ToolButton2->setAccessibleName(qtr("Abrir partes para JUNTAR"));
    ToolButton3->setAccessibleName(qtr("Sobre Zelko / Ayuda"));
}

}  // namespace zelko
