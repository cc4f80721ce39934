#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace zelko {

// The modal dialogs the windows use. The program uses QtDialogs; tests give
// a scripted implementation.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Open-file dialog with a Qt filter ("Label (*.0);;..."). True when a
    // file was picked; its full path is then in fileName.
    virtual bool openFile(QWidget* parent, const QString& filter, QString& fileName) = 0;
    // Plain message with one OK button; the caption is the application title.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The error report of a failed command.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Asks a question to be answered "Sí" or "No"; true for "Sí". "No" is
    // the default: the question comes before something the user may not
    // want.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // Asks for one line of text; false when the user cancels.
    virtual bool askText(QWidget* parent, const QString& title, const QString& label,
                         QString& text) = 0;
    // Shows a window modally and returns when it closes.
    virtual void showModal(QDialog& dialog) = 0;
    // The report of a command that succeeded, with "Aceptar" (the default)
    // and "Abrir carpeta"; true when the user chose "Abrir carpeta".
    virtual bool showResult(QWidget* parent, const QString& text) = 0;
    // Shows the folder at `folderUrl` (a file: URL, ui/PathText.h's
    // fileUrl, every byte of its name kept) in the desktop's file manager, with the file at
    // `selectedUrl` (a file: URL of a file in it: the output, the first
    // piece) selected where the file manager can do that; false when the
    // desktop has nothing to show it with.
    virtual bool openFolder(const QString& folderUrl, const QString& selectedUrl) = 0;
};

}  // namespace zelko
