#pragma once

#include "ui/Dialogs.h"

namespace zelko {

// The real dialogs: QFileDialog, QMessageBox, QInputDialog.
class QtDialogs : public Dialogs {
public:
    bool openFile(QWidget* parent, const QString& filter, QString& fileName) override;
    void showMessage(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    bool askText(QWidget* parent, const QString& title, const QString& label,
                 QString& text) override;
    void showModal(QDialog& dialog) override;
    bool showResult(QWidget* parent, const QString& text) override;
    bool openFolder(const QString& folderUrl, const QString& selectedUrl) override;

private:
    QString lastFolder_;
};

}  // namespace zelko
