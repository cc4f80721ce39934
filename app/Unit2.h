#pragma once

#include <QDialog>

#include "ui/HandlerGuard.h"
#include "ui_Unit2.h"

class QFileSystemModel;
class QLabel;

namespace zelko {

class Dialogs;
struct ProgramState;

// The output folder chooser. "Ok" sets dirsalida to the selected folder;
// closing it any other way leaves dirsalida as it was. It is created once
// and reused, so the tree keeps its selection between uses. The controls
// (ToolBar1, ToolButton1, ToolButton2, dir2, barra) come from Unit2.ui.
class TForm2 : public QDialog, public Ui::Form2 {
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
