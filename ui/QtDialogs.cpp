#include "ui/QtDialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "state/ProgramInfo.h"
#include "ui/CatalogTranslator.h"
#include "ui/FileManager.h"
#include "ui/PathText.h"
#include "ui/SessionBus.h"

namespace zelko {
namespace {

QString title() {
    return toQString(kApplicationTitle);
}

}  // namespace

bool QtDialogs::openFile(QWidget* parent, const QString& filter, QString& fileName) {
    // The toolkit's own dialog: a desktop's native one (GTK, a portal) would
    // record the folder and the file in the user's settings and recent files.
    // It opens where the last file was chosen, else in the home folder: the
    // folder the program was started from says nothing of where files are
    // (a desktop starts it from the home folder or from /).
    const QString start = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    QString chosen = QFileDialog::getOpenFileName(parent, QString(), start, filter, nullptr,
                                                  QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty()) {
        return false;
    }
    lastFolder_ = QFileInfo(chosen).absolutePath();
    fileName = chosen;
    return true;
}

void QtDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, title(), text);
}

void QtDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, title(), text);
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, title(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool QtDialogs::askText(QWidget* parent, const QString& title, const QString& label,
                        QString& text) {
    bool ok = false;
    QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    if (ok) {
        text = answer;
    }
    return ok;
}

void QtDialogs::showModal(QDialog& dialog) {
    dialog.exec();
}

bool QtDialogs::showResult(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Information, title(), text, QMessageBox::NoButton, parent);
    QPushButton* accept = box.addButton(qtr("Aceptar"), QMessageBox::AcceptRole);
    QPushButton* open = box.addButton(qtr("Abrir carpeta"), QMessageBox::ActionRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(accept);
    box.exec();
    return box.clickedButton() == open;
}

bool QtDialogs::openFolder(const QString& folderUrl, const QString& selectedUrl) {
    // The URL keeps every byte of the folder's name (ui/PathText.h's
    // fileUrl): a path decoded for the eye would name another folder.
    const QUrl folder(folderUrl);
    if (const std::optional<QDBusConnection> bus =
            desktopSessionBus(QStringLiteral("zelko-file-manager"));
        bus &&
        showItemInFileManager(*bus, selectedUrl, [folder] { QDesktopServices::openUrl(folder); })) {
        return true;
    }
    return QDesktopServices::openUrl(folder);
}

}  // namespace zelko
