#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "format/SetDescription.h"
#include "split/NamedSizes.h"
#include "split/PartSizeCalculator.h"
#include "state/Progress.h"
#include "ui/HandlerGuard.h"
#include "ui/OpenDialog.h"
#include "ui_Unit1.h"

class QDragEnterEvent;
class QDropEvent;

namespace zelko {

class Dialogs;
class Notifier;
class ProgressWindow;
class TForm2;
class JoinPlan;
struct ProgramState;

// The main window: the toolbar with the three commands and the split, join
// and about panels. Handlers stay thin: the engines do the work. The
// controls, with their design names (Panel1, cmb, Button1, ...), come from
// the form file Unit1.ui; what it cannot say (the docking, the texts that
// follow the locale or the core) is set up here.
class TForm1 : public QMainWindow, public Ui::Form1 {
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
    // side recognises it as a piece and in the split panel otherwise. Paths
    // are the file system's bytes, whatever their encoding.
    // `zelko --dividir FICHERO` and `zelko --juntar PARTE` (the file
    // manager's menu) name the panel instead.
    enum class OpenAs { Either, Split, Join };
    void openPaths(const std::vector<std::string>& paths, OpenAs as = OpenAs::Either);
    // The split and join selections after their dialogs, for a path chosen
    // in any way.
    void chooseSplitFile(const std::string& path);
    void chooseJoinPiece(const std::string& path);

    // Join selection and engines.
    void LeeZelko();
    void LeeCabeceraHacha();
    void Hacha();

    // Part-size calculator: the handlers hand the change to the split
    // layer's PartSizeCalculator and CalculaPartes shows its result.
    double DosDecimales(double x);
    void CalculaPartes(PartSizeEdit edited, const std::string& namedKilobytes = {});
    void cmbChange();
    void cmbytesChange();
    void RadioButton1Click();
    void namedSizeClick(const NamedSize& size);

    // True only while CalculaPartes writes the size fields, so that their
    // change handlers leave the writing to it.
    bool sincro = false;

    OpenDialog abrefD;
    OpenDialog abrefJ;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the form file cannot hold: the panels' docking, pictures, and
    // texts taken from the locale and the core.
    void completeForm();
    // At the designed position when the window fits the screen there,
    // moved (and if need be shrunk) to fit otherwise.
    void placeOnScreen();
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
    // Tells what killed runs left in the chosen piece's folder (nothing is
    // changed there by choosing a piece).
    void tellInterruptedRuns(const std::string& chosen, const std::string& stem);
    // Joins the set the join panel shows: the plan reads it again from the
    // chosen piece, asks what it must, then the folder and the output are
    // settled and the join runs.
    void joinShownSet(SetKind kind);
    // Runs a join with the window disabled and reports the result.
    void runJoin(const JoinPlan& plan);
    // A success report with "Abrir carpeta", which shows `folder`.
    // The report; "Abrir carpeta" shows `folder` with `selected` (the output
    // or the first piece) selected.
    void showResult(const std::string& text, const std::string& folder,
                    const std::string& selected);

    ProgramState& state_;
    Dialogs& dialogs_;
    Notifier* notifier_;
    HandlerGuard guard_;
    TForm2* Form2_ = nullptr;
    bool placed_ = false;
    // The piece last chosen for a join: numbered and letter sets are read
    // again from it, and a Hacha set's pieces are looked for by its name.
    std::string joinPiece_;
};

}  // namespace zelko
