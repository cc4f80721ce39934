#include "app/Unit1.h"

#include <array>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "app/DialogAnswers.h"
#include "app/Unit2.h"
#include "fileio/File.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/SetGuard.h"
#include "format/CrcFile.h"
#include "format/Par2Field.h"
#include "format/SetFormat.h"
#include "format/SetNames.h"
#include "join/JoinEngine.h"
#include "join/JoinPlan.h"
#include "join/JoinSelection.h"
#include "join/JoinTexts.h"
#include "split/SizeMath.h"
#include "split/SplitEngine.h"
#include "split/SplitPlan.h"
#include "split/SplitTexts.h"
#include "state/ProgramInfo.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"
#include "ui/AlignLayout.h"
#include "ui/Artwork.h"
#include "ui/CatalogTranslator.h"
#include "ui/ClassicStyle.h"
#include "ui/Dialogs.h"
#include "ui/EndNotice.h"
#include "ui/FormProperties.h"
#include "ui/JpegDecoder.h"
#include "ui/NumberText.h"
#include "ui/PathText.h"
#include "ui/ProgressWindow.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"
#include "ui/WindowPlacement.h"

namespace zelko {
namespace {

// Where the design opens the window, as its frame's top-left corner.
const QPoint kDesignedPosition(89, 126);

QString applicationTitle() {
    return toQString(kApplicationTitle);
}

// The split panel's named sizes beside the diskette, each with the size the
// terminal knows by the same name (-t fat32).
std::array<std::pair<QRadioButton*, NamedSize>, 4> namedSizeButtons(const TForm1& form) {
    const auto size = [](const char* name) { return *findNamedSize(name); };
    return {{{form.cfat32, size("fat32")},
             {form.ccd, size("cd")},
             {form.cdvd, size("dvd")},
             {form.ccorreo, size("correo")}}};
}

// The join chooser's filters: the pieces of every kind of set the join
// reads by its names (own NAME001-3; Hacha's NAME.0, NAME.1 ...; numbered
// NAME.001 and 7-Zip's NAME.7z.001; GNU split's xaa and x00), then every
// file, for the pieces whose names no pattern can tell (a split prefix of
// the user's own).
QString joinFilter() {
    // The patterns are not texts.
    const QString pieces = QStringLiteral(
        "*[0-9][0-9][0-9]-[0-9]*;*.[0-9];*.[0-9][0-9];*.[0-9][0-9][0-9];*.[0-9][0-9][0-9][0-9];"
        "*.[0-9][0-9][0-9][0-9][0-9];x[a-z][a-z];x[0-9][0-9]");
    // TRANSLATORS: the join chooser's first filter, the pieces of a set (the
    // chooser shows their patterns after it).
    return qtr("Partes") + QChar('|') + pieces + QChar('|') +
           // TRANSLATORS: the join chooser's last filter: its caption, a bar, its pattern.
           qtr("Todos los ficheros (*)|*");
}

// A button's caption as a message quotes it: without the "&" that marks
// its key.
QString captionOf(const QAbstractButton& button) {
    QString caption = button.text();
    static const QRegularExpression keyMark(QStringLiteral("&(.)"));
    return caption.replace(keyMark, QStringLiteral("\\1"));
}

// Texts from the core quote paths as the file system spells them.
QString qs(const std::string& text) {
    return displayText(text);
}

// The join panel's "Tipo de fichero" items, one per kind of set.
QStringList kindItems() {
    QStringList items;
    for (const SetKindRow& row : setKinds()) {
        items << qs(_(row.name));
    }
    return items;
}

// A folder as the reports name it: without the separator a path keeps at
// its end, except the root's.
std::string shownFolder(const std::string& folder) {
    return folder.size() > 1 && folder.back() == kPathSeparator
               ? folder.substr(0, folder.size() - 1)
               : folder;
}

QString readResource(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Keeps the main window disabled while a command runs, and gives it back,
// with its caption, however the command ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget& window) : window_(window) { window_.setEnabled(false); }
    ~BusyWindow() {
        window_.setWindowTitle(applicationTitle());
        window_.setEnabled(true);
    }

private:
    QWidget& window_;
};

}  // namespace

TForm1::TForm1(ProgramState& state, Dialogs& dialogs, Notifier* notifier, QWidget* parent)
    : QMainWindow(parent),
      // TRANSLATORS: the split chooser's one filter: its caption, a bar, its pattern.
      abrefD(dialogs, this, qtr("Todos los archivos (*.*)|*.*")),
      abrefJ(dialogs, this, joinFilter()),
      state_(state),
      dialogs_(dialogs),
      notifier_(notifier),
      guard_(dialogs, this) {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    applyFormProperties(this);
    completeForm();
    // Before the window exists, where the window manager takes the
    // position as the frame's.
    placeOnScreen();
    connectHandlers();
    setUpKeyboard();
    setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::completeForm() {
    // The docking of the classic design: the three panels fill the client
    // area in turn, the strips keep the height or width they were drawn with.
    auto* client = new AlignLayout(ClientArea);
    for (QFrame* panel : {Panel1, Panel2, pcredit}) {
        client->addWidget(panel, AlignLayout::Align::Client);
    }
    auto* split = new AlignLayout(Panel1);
    split->addWidget(Panel4, AlignLayout::Align::Bottom);
    split->addWidget(Panel3, AlignLayout::Align::Left);
    auto* about = new AlignLayout(pcredit);
    about->addWidget(Panel6, AlignLayout::Align::Top);
    about->addWidget(Memo1, AlignLayout::Align::Client);

    const std::pair<QToolButton*, const char*> images[] = {
        {ToolButton1, ":/images/dividir.svg"},
        {ToolButton2, ":/images/juntar.svg"},
        {ToolButton3, ":/images/ayuda.svg"},
    };
    for (const auto& [button, image] : images) {
        button->setIcon(artwork::svgIcon(QString::fromLatin1(image), {QSize(32, 32)}));
    }

    // The decimal separator is the locale's.
    RadioButton1->setText(formatText(qtr("D&iskette ({1} Mb)"), {floatToStr(1.38)}));
    cmbytes->setText(floatToStr(1.38));
    // Only a size can be typed there: no error comes up at a keystroke.
    cmbytes->setValidator(new MegabyteValidator(cmbytes));
    // The counts of pieces are worked out, never typed.
    partes->showReadOnly();
    partes2->showReadOnly();
    for (const auto& [button, size] : namedSizeButtons(*this)) {
        button->setToolTip(QString::fromUtf8(_(size.figure)));
    }
    tipof->setItems(kindItems());
    tipof->setItemIndex(0);
    // How many pieces the recovery data rebuilds: each piece is a PAR 2.0
    // slice of its own, so at most 32768; the plan refuses a count past the
    // pieces, saying why. Asked for only with the box ticked.
    nrecuperacion->setMinValue(1);
    nrecuperacion->setMaxValue(static_cast<std::int64_t>(par2::kMaxSlices));
    nrecuperacion->setValue(1);
    nrecuperacion->setEnabled(false);

    // A scaled screen gets the picture drawn at twice the size.
    const bool doubled = Image1->devicePixelRatioF() > 1.0;
    QFile logo(doubled ? QStringLiteral(":/images/logo@2x.jpg")
                       : QStringLiteral(":/images/logo.jpg"));
    if (logo.open(QIODevice::ReadOnly)) {
        QPixmap picture = QPixmap::fromImage(JpegDecoder::decode(logo.readAll()));
        picture.setDevicePixelRatio(doubled ? 2.0 : 1.0);
        Image1->setPixmap(picture);
    }
    // Four digits in the large part count, a focus frame on the flat web
    // address, on the commands' buttons and on the boxes on black.
    for (QWidget* widget : std::initializer_list<QWidget*>{partes, partes2, cbytes, Edit1, Button1,
                                                           Button3, cguardar1, cguardar2}) {
        widget->setStyle(ClassicStyle::instance());
    }
    Edit1->setText(toQString(kWebAddress));
    Edit1->installEventFilter(this);
    Memo1->setPlainText(readResource(QStringLiteral(":/text/guia.txt")));
}

void TForm1::placeOnScreen() {
    placeAt(*this, kDesignedPosition);
}

void TForm1::connectHandlers() {
    connect(ToolButton1, &QToolButton::clicked, this, guard_.slot([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, guard_.slot([this] { ToolButton2Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, guard_.slot([this] { ToolButton3Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard_.slot([this] { Button2Click(); }));
    connect(Bd, &QPushButton::clicked, this, guard_.slot([this] { BdClick(); }));
    connect(Bj, &QPushButton::clicked, this, guard_.slot([this] { BjClick(); }));
    connect(Button1, &QPushButton::clicked, this, guard_.slot([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard_.slot([this] { Button3Click(); }));
    connect(crecuperacion, &QCheckBox::toggled, nrecuperacion, &QWidget::setEnabled);
    connect(cmb, &QLineEdit::textChanged, this, guard_.slot([this] { cmbChange(); }));
    connect(cmbytes, &QLineEdit::textChanged, this, guard_.slot([this] { cmbytesChange(); }));
    // A radio button's click handler runs when it becomes checked.
    connect(RadioButton1, &QRadioButton::toggled, this,
            [this, click = guard_.slot([this] { RadioButton1Click(); })](bool checked) {
                if (checked) {
                    click();
                }
            });
    for (const auto& [button, size] : namedSizeButtons(*this)) {
        connect(button, &QRadioButton::toggled, this,
                [this,
                 click = guard_.slot([this, size = size] { namedSizeClick(size); })](bool checked) {
                    if (checked) {
                        click();
                    }
                });
    }
}

void TForm1::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        // Once the window manager has framed the window its real frame is
        // known: brought back inside the screen if it runs past it.
        QTimer::singleShot(0, this, [this] { keepOnScreen(*this); });
    }
    QMainWindow::showEvent(event);
    guard_.run([this] { FormShow(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease) {
        guard_.run([this] { Edit1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormShow() {
    setWindowTitle(applicationTitle());
}

void TForm1::ToolButton1Click() {
    Panel2->hide();
    Panel1->show();
    BdClick();
}

void TForm1::ToolButton2Click() {
    Panel1->hide();
    Panel2->show();
    BjClick();
}

void TForm1::ToolButton3Click() {
    pcredit->show();
    Panel1->hide();
    Panel2->hide();
    ToolBar1->hide();
    Button2->setFocus();
}

void TForm1::Button2Click() {
    pcredit->hide();
    ToolBar1->show();
    ToolButton3->setFocus();
}

void TForm1::Edit1Click() {
    QDesktopServices::openUrl(QUrl(toQString(kWebAddress)));
}

void TForm1::BdClick() {
    if (!abrefD.execute()) {
        Panel1->hide();
        return;
    }
    chooseSplitFile(abrefD.fileName());
}

void TForm1::chooseSplitFile(const std::string& path) {
    // The split reads the source's name from the dialog, however it came.
    abrefD.setFileName(path);
    nombref->setText(qs(abrefD.fileName()));
    state_.fileMode = OpenMode::ReadOnly;
    File file = File::openExisting(abrefD.fileName(), state_.fileMode);
    state_.tamfichero = file.size();
    // The megabytes come from the whole kilobytes, not from the bytes.
    const std::int64_t kb = state_.tamfichero / kKilobyte;
    tamanyo->setText(QString::number(kb));
    tamanyo2->setText(floatToStr(megabyteFigure(static_cast<double>(kb) / 1024)));
    file.close();
    // The kilobyte field drives the others: 1400 KB stays 1400 and shows as
    // 1,37 MB (recalculating from the rounded megabytes would give 1402).
    CalculaPartes(PartSizeEdit::NewFile);
    Panel1->show();
    Button1->setFocus();
}

void TForm1::BjClick() {
    if (!abrefJ.execute()) {
        Panel2->hide();
        showJoinSelection();
    } else {
        chooseJoinPiece(abrefJ.fileName());
    }
}

void TForm1::chooseJoinPiece(const std::string& path) {
    state_.nombreorig = path;
    joinPiece_ = path;
    const SetKind kind = JoinSelection::kindOf(path);
    tipof->setItemIndex(setKindIndex(kind));
    if (kind == SetKind::Hacha) {
        LeeCabeceraHacha();
    } else {
        LeeZelko();
    }
    showJoinSelection();
    if (Panel2->isVisible()) {
        Button3->setFocus();
    }
}

void TForm1::showJoinSelection() {
    // Whatever the steps before left: a refused or cancelled selection shows
    // the older values.
    resmb->setText(state_.tamtotal != 0 ? floatToStr(megabyteFigure(
                                              static_cast<double>(state_.tamtotal) / kMegabyte))
                                        : QString());
    partes2->setValue(static_cast<std::int32_t>(state_.numpartes));
    nombref2->setText(qs(state_.nombreorig));
}

void TForm1::refuseJoinSelection(const std::exception& refusal) {
    Panel2->hide();
    dialogs_.showMessage(this, qs(refusal.what()));
}

void TForm1::tellInterruptedRuns(const std::string& chosen, const std::string& stem) {
    for (const std::string& run : SetGuard::describeInterrupted(chosen, stem, isNameOfSet)) {
        dialogs_.showMessage(this, qs(run));
    }
}

void TForm1::LeeZelko() {
    readJoinSet();
}

void TForm1::LeeCabeceraHacha() {
    readJoinSet();
}

void TForm1::readJoinSet() {
    try {
        const std::string chosen = state_.nombreorig;
        SetDescription set;
        // Choosing a piece only reads: what a killed run left there is
        // told, and the join finishes or undoes it first.
        try {
            set = JoinSelection::select(chosen, state_);
        } catch (const std::exception&) {
            tellInterruptedRuns(chosen, {});
            throw;
        }
        tellInterruptedRuns(chosen, splitStemOf(set));
        if (set.outputName.empty()) {
            // The pieces' names do not tell the original's (split's bare
            // "x" prefix): the user names it, as a plain file name.
            QString name;
            if (!dialogs_.askText(this, applicationTitle(), qs(_(join_texts::kAskOutputName)),
                                  name)) {
                throw Refusal(_(join_texts::kNoOutputGiven));
            }
            if (plainFileName(localPath(name.trimmed())).empty()) {
                throw Refusal(_(join_texts::kBadOutputName));
            }
            state_.nombreorig = localPath(name.trimmed());
        }
    } catch (const Refusal& refusal) {
        // The join panel goes too: "Juntar >>" must not join the set an
        // earlier selection described.
        refuseJoinSelection(refusal);
    }
}

void TForm1::showProgress(ProgressWindow& progress, const ProgressStep& step) {
    progress.step(step);
    // The step's text, after the share done that the progress window's
    // title and bar show at this moment.
    const QString caption = step.bytesTotal > 0
                                ? progress.shownShare() + QStringLiteral(" · ") + qs(step.caption)
                                : qs(step.caption);
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
}

void TForm1::showFolderChooser() {
    if (Form2_) {
        centreOver(*Form2_, *this);
        dialogs_.showModal(*Form2_);
    }
}

void TForm1::Button1Click() {
    SplitRequest request;
    request.sourcePath = abrefD.fileName();
    request.expectedSize = state_.tamfichero;
    request.pieceSize = cbytes->value();
    request.pieceCount = partes->value();
    request.openMode = state_.fileMode;
    request.writeChecksumFile = csuma->isChecked();
    request.recoveryPieces = crecuperacion->isChecked() ? nrecuperacion->value() : 0;
    request.naming = cnumeradas->isChecked() ? PieceNaming::Numbered : PieceNaming::Own;
    // Refuse what cannot be done while the window is still as the user left it.
    std::optional<SplitPlan> plan;
    try {
        plan = SplitPlan::make(request);
    } catch (const PartTooLarge& refusal) {
        dialogs_.showMessage(this, toQString(refusal.what()));
        cmb->setFocus();
        return;
    } catch (const TooManyPieces& refusal) {
        // One message, with the box that takes more pieces by its caption.
        std::string text = refusal.what();
        if (refusal.naming() == PieceNaming::Own) {
            text += "\n" + split_texts::orNumberedBox(toStdText(captionOf(*cnumeradas)),
                                                      kMaxNumberedPieces);
        }
        dialogs_.showMessage(this, toQString(text));
        cmb->setFocus();
        return;
    }

    std::vector<std::string> pieces;
    std::string done;
    SplitEngine engine;
    {
        std::optional<BusyWindow> busy(std::in_place, *this);
        Panel1->hide();
        const std::string& chosen = abrefD.fileName();
        state_.dirsalida = directoryPart(chosen);
        state_.nombrebase = namePart(chosen);
        if (!cguardar1->isChecked()) {
            showFolderChooser();
        }
        // A chooser confirmed with nothing selected leaves no folder: the
        // pieces then go next to the source, never into the working directory.
        plan->setOutput(state_.dirsalida.empty() ? directoryPart(chosen) : state_.dirsalida,
                        state_.nombrebase);
        if (SplitEngine::replacesOlderSet(*plan)) {
            // Asked with the window enabled: a message box owned by a
            // disabled window would take no input.
            busy.reset();
            if (!dialogs_.askYesNo(this, qs(split_texts::askReplaceOlderSet(state_.nombrebase)))) {
                Panel1->show();
                return;
            }
            busy.emplace(*this);
        }
        ProgressWindow progress(this);
        progress.setTask(ProgressWindow::Task::Split, displayText(namePart(request.sourcePath)));
        EndNotice notice(notifier_, EndNotice::Command::Split, progress);
        pieces = notice.watch([&] {
            return engine.run(*plan,
                              [&](const ProgressStep& step) { showProgress(progress, step); });
        });
        done =
            split_texts::done(request.sourcePath, static_cast<std::int64_t>(pieces.size())) + "\n";
        if (const auto& recovery = engine.recoveryFiles(); !recovery.empty()) {
            done += split_texts::recoveryWritten(namePart(recovery.front()),
                                                 static_cast<std::int64_t>(recovery.size()) - 1,
                                                 request.recoveryPieces) +
                    "\n";
        }
        done += split_texts::piecesFolder(shownFolder(plan->request().outputDir));
        notice.end(EndNotice::Outcome::Done, qs(done));
    }
    // Shown once the window is enabled again: a message box owned by a
    // disabled window would take no input either.
    showResult(done, plan->request().outputDir, pieces.front());
    // What the split has to tell besides: an interrupted run it finished, a
    // checksum list of other files it left alone.
    for (const std::string& notice : engine.notices()) {
        // The user agreed to the replacing before the split.
        if (notice != engine.replacedSetNotice()) {
            dialogs_.showMessage(this, qs(notice));
        }
    }
}

void TForm1::Button3Click() {
    const SetKind kind = setKindAt(tipof->itemIndex());
    if (kind == SetKind::Hacha) {
        Hacha();
        return;
    }
    joinShownSet(kind);
}

void TForm1::Hacha() {
    joinShownSet(SetKind::Hacha);
}

void TForm1::joinShownSet(SetKind kind) {
    JoinParams params;
    params.chosenPiece = joinPiece_;
    params.deletePieces = celiminar->isChecked();
    params.openMode = state_.fileMode;
    params.shown = JoinSelection::shown(state_, kind);
    params.notice = [this](const std::string& notice) { dialogs_.showMessage(this, qs(notice)); };
    DialogAnswers answers(dialogs_, this);
    // Every piece is there and has its size before anything is written.
    std::optional<JoinPlan> plan = JoinPlan::make(params, answers);
    if (!plan) {
        return;
    }
    if (!cguardar2->isChecked()) {
        showFolderChooser();
        plan->setOutputFolder(state_.dirsalida);
    }
    if (!plan->settleOutput(answers)) {
        return;
    }
    // The Hacha join leaves its panel up, so that "Juntar >>" can be
    // pressed again.
    if (kind != SetKind::Hacha) {
        Panel2->hide();
    }
    runJoin(*plan);
}

void TForm1::runJoin(const JoinPlan& plan) {
    JoinResult result;
    std::string done;
    {
        BusyWindow busy(*this);
        ProgressWindow progress(this);
        progress.setTask(ProgressWindow::Task::Join, displayText(namePart(plan.output())));
        EndNotice notice(notifier_, EndNotice::Command::Join, progress);
        result = notice.watch([&] {
            return JoinEngine().run(
                plan, [&](const ProgressStep& step) { showProgress(progress, step); });
        });
        done = join_texts::done(result.pieces, result.output) + "\n" +
               join_texts::verification(result.verification);
        for (const std::string& line :
             join_texts::repairLines(result.rebuilt, result.keptAfterRebuild)) {
            done += "\n" + line;
        }
        notice.end(EndNotice::Outcome::Done, qs(done));
    }
    showResult(done, directoryPart(result.output), result.output);
    // Those of the plan were shown as it was made.
    for (std::size_t i = plan.notices().size(); i < result.notices.size(); ++i) {
        dialogs_.showMessage(this, qs(result.notices[i]));
    }
    // The join succeeded; what "Eliminar" left behind is said after it.
    if (result.deletionCancelled) {
        dialogs_.showMessage(this, qs(_(join_texts::kDeletionCancelled)));
    }
    if (!result.undeleted.empty()) {
        std::string warning = _(join_texts::kUndeletedLead);
        for (const auto& piece : result.undeleted) {
            warning += "\n" + join_texts::undeleted(piece.path, IoError::reason(piece.error));
        }
        dialogs_.showError(this, qs(warning));
    }
}

void TForm1::showResult(const std::string& text, const std::string& folder,
                        const std::string& selected) {
    if (dialogs_.showResult(this, qs(text)) &&
        !dialogs_.openFolder(fileUrl(folder), fileUrl(selected))) {
        dialogs_.showMessage(
            this, qs(formatText(_("No se puede abrir la carpeta {1}: el escritorio no tiene con "
                                  "qué mostrarla"),
                                {shownFolder(folder)})));
    }
}

double TForm1::DosDecimales(double x) {
    return dosDecimales(x);
}

void TForm1::CalculaPartes(PartSizeEdit edited, const std::string& namedKilobytes) {
    const QString text = edited == PartSizeEdit::Megabytes ? cmbytes->text()
                         : edited == PartSizeEdit::Named   ? toQString(namedKilobytes)
                                                           : cmb->text();
    PartSizeValues shown;
    shown.kilobytes = toStdText(cmb->text());
    shown.megabytes = toStdText(cmbytes->text());
    shown.bytes = cbytes->value();
    shown.pieces = partes->value();
    shown.canSplit = Button1->isEnabled();
    const PartSizeValues values = PartSizeCalculator(toStdText(decimalSeparatorText()))
                                      .calculate(edited, toStdText(text), state_.tamfichero, shown);
    const QScopedValueRollback<bool> writing(sincro, true);
    if (values.custom) {
        cpersonalizada->setChecked(true);
    }
    // Only changed texts are written: the cursor stays where the user is typing.
    for (auto [edit, newText] : {std::pair{cmb, toQString(values.kilobytes)},
                                 std::pair{cmbytes, toQString(values.megabytes)}}) {
        if (edit->text() != newText) {
            edit->setText(newText);
        }
    }
    cbytes->setValue(values.bytes);
    partes->setValue(values.pieces);
    Button1->setEnabled(values.canSplit);
}

void TForm1::cmbChange() {
    if (sincro) {
        return;
    }
    guard_.assignChecked(*cpersonalizada);
    CalculaPartes(PartSizeEdit::Kilobytes);
}

void TForm1::cmbytesChange() {
    if (sincro) {
        return;
    }
    guard_.assignChecked(*cpersonalizada);
    CalculaPartes(PartSizeEdit::Megabytes);
}

void TForm1::RadioButton1Click() {
    if (sincro) {
        return;
    }
    CalculaPartes(PartSizeEdit::Preset);
    const QScopedValueRollback<bool> writing(sincro, true);
    RadioButton1->setChecked(true);
}

void TForm1::namedSizeClick(const NamedSize& size) {
    if (sincro) {
        return;
    }
    CalculaPartes(PartSizeEdit::Named, std::to_string(wholeKilobytes(size)));
}

}  // namespace zelko
