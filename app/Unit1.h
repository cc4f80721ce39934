#pragma once

#include <QMainWindow>
#include <QStringList>

#include "format/SetDescription.h"
#include "split/PartSizeCalculator.h"
#include "state/Progress.h"
#include "ui/HandlerGuard.h"
#include "ui/OpenDialog.h"

class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace zelko {

class Dialogs;
class Notifier;
class ProgressWindow;
class RadioGroup;
class SpinEdit;
class TForm2;
class JoinPlan;
struct ProgramState;

// The main window: the toolbar with the three commands and the split, join
// and about panels. Handlers stay thin: the engines do the work.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // `notifier` tells the desktop how a long command ended; none tells nothing.
    TForm1(ProgramState& state, Dialogs& dialogs, Notifier* notifier = nullptr,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The output folder chooser the commands show when the result goes
    // elsewhere.
    void setFolderChooser(TForm2* chooser) { Form2_ = chooser; }

    void FormShow();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void Button2Click();
    void Edit1Click();
    void BdClick();
    void BjClick();
    void Button1Click();
    void Button3Click();

    // Opens what the desktop hands over (the command line, a file dropped on
    // the window): one existing file, shown in the join panel when the join
    // side recognises it as a piece and in the split panel otherwise.
    void openPaths(const QStringList& paths);
    // The split and join selections after their dialogs, for a path chosen
    // in any way.
    void chooseSplitFile(const QString& path);
    void chooseJoinPiece(const QString& path);

    // Join selection and engines.
    void LeeZelko();
    void LeeCabeceraHacha();
    void Hacha();

    // Part-size calculator: the handlers hand the change to the split
    // layer's PartSizeCalculator and CalculaPartes shows its result.
    double DosDecimales(double x);
    void CalculaPartes(PartSizeEdit edited);
    void cmbChange();
    void cmbytesChange();
    void RadioButton1Click();

    // True only while CalculaPartes writes the size fields, so that their
    // change handlers leave the writing to it.
    bool sincro = false;

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;

    // Split panel.
    QFrame* Panel1;
    QFrame* Panel3;
    QLabel* Label12;
    QRadioButton* RadioButton1;
    QRadioButton* cpersonalizada;
    QLabel* Label8;
    QLineEdit* cmbytes;
    QLabel* Label7;
    QLineEdit* cmb;
    QCheckBox* cguardar1;
    QLabel* Label5;
    SpinEdit* partes;
    SpinEdit* cbytes;
    QLabel* Label1;
    QPushButton* Button1;
    // Not in the classic design: placed in the free band under Button1.
    QCheckBox* csuma;
    QFrame* Panel4;
    QLabel* Label11;
    QLineEdit* nombref;
    QFrame* Panel5;
    QLabel* Label3;
    QLabel* tamanyo;
    QLabel* Label4;
    QLabel* tamanyo2;
    QPushButton* Bd;

    // Join panel.
    QFrame* Panel2;
    QLabel* Label9;
    QLineEdit* nombref2;
    QLabel* Label6;
    SpinEdit* partes2;
    QLabel* Label10;
    QLineEdit* resmb;
    QCheckBox* celiminar;
    QCheckBox* cguardar2;
    RadioGroup* tipof;
    QPushButton* Button3;
    QPushButton* Bj;

    // About panel.
    QFrame* pcredit;
    QFrame* Panel6;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label13;
    QPlainTextEdit* Memo2;
    QLineEdit* Edit1;
    QPushButton* Button2;
    QPlainTextEdit* Memo1;

    OpenDialog abrefD;
    OpenDialog abrefJ;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildToolBar();
    void buildSplitPanel();
    void buildJoinPanel();
    void buildAboutPanel();
    void connectHandlers();
    // Shortcuts, tab order and accessible names.
    void setUpKeyboard();
    // The join panel's fields from the program state.
    void showJoinSelection();

    // Shows a step of a long command in the caption and the progress
    // window (the main window is disabled meanwhile).
    void showProgress(ProgressWindow& progress, const ProgressStep& step);
    void showFolderChooser();
    // Shows a refusal of a selection and hides the join panel.
    void refuseJoinSelection(const std::exception& refusal);
    // Reads the set of the piece in nombreorig into the state; a refusal
    // hides the join panel. Asks for the output's name when the pieces'
    // names do not give it.
    void readJoinSet();
    // Joins the set the join panel shows: the plan reads it again from the
    // chosen piece, asks what it must, then the folder and the output are
    // settled and the join runs.
    void joinShownSet(SetKind kind);
    // Runs a join with the window disabled and reports the result.
    void runJoin(const JoinPlan& plan);
    // A success report with "Abrir carpeta", which shows `folder`.
    void showResult(const std::string& text, const std::string& folder);

    ProgramState& state_;
    Dialogs& dialogs_;
    Notifier* notifier_;
    HandlerGuard guard_;
    TForm2* Form2_ = nullptr;
    // The piece last chosen for a join: numbered and letter sets are read
    // again from it, and a Hacha set's pieces are looked for by its name.
    std::string joinPiece_;
};

}  // namespace zelko
