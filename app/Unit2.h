#pragma once

#include <QDialog>

#include "ui/HandlerGuard.h"

class QFileSystemModel;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeView;

namespace zelko {

class Dialogs;
struct ProgramState;

// The output folder chooser. "Ok" sets dirsalida to the selected folder;
// closing it any other way leaves dirsalida as it was. It is created once
// and reused, so the tree keeps its selection between uses.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    TForm2(ProgramState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // Full path of the selected folder, empty when none is selected.
    QString selectedPath() const;
    // Selects a folder in the tree (as a click would) and shows its branch.
    void selectFolder(const QString& path);
    QString statusText() const;

    void FormShow();
    void dir2Click();
    void ToolButton1Click();
    void ToolButton2Click();

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QTreeView* dir2;
    QStatusBar* barra;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProgramState& state_;
    Dialogs& dialogs_;
    HandlerGuard guard_;
    QFileSystemModel* model_;
    QLabel* simpleText_;
};

}  // namespace zelko
