#include "app/Unit1.h"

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
#include <QScopedValueRollback>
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
#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "join/JoinPlan.h"
#include "join/JoinSelection.h"
#include "join/JoinTexts.h"
#include "split/SizeMath.h"
#include "split/SplitEngine.h"
#include "split/SplitTexts.h"
#include "state/ProgramInfo.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"
#include "ui/AlignLayout.h"
#include "ui/Artwork.h"
#include "ui/Dialogs.h"
#include "ui/EndNotice.h"
#include "ui/JpegDecoder.h"
#include "ui/NumberText.h"
#include "ui/PathText.h"
#include "ui/ProgressWindow.h"
#include "ui/RadioGroup.h"
#include "ui/SpinEdit.h"

namespace zelko {
namespace {

// The classic palette colours the design uses.
const QColor clMaroon(0x80, 0x00, 0x00);
const QColor clNavy(0x00, 0x00, 0x80);
const QColor clBlue(0x00, 0x00, 0xFF);
const QColor clTeal(0x00, 0x80, 0x80);
const QColor clLime(0x00, 0xFF, 0x00);
const QColor clRed(0xFF, 0x00, 0x00);
const QColor clSilver(0xC0, 0xC0, 0xC0);
const QColor clMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor clMedGray(0xA0, 0xA0, 0xA4);

QString applicationTitle() {
    return toQString(kApplicationTitle);
}

// Texts from the core quote paths as the file system spells them.
QString qs(const std::string& text) {
    return displayText(text);
}

// The join panel's "Tipo de fichero" items, one per kind of set.
QStringList kindItems() {
    QStringList items;
    for (const SetKindRow& row : setKinds()) {
        items << qs(row.name);
    }
    return items;
}

template <typename W>
W* make(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void place(QWidget* widget, int left, int top, int width = -1, int height = -1) {
    widget->move(left, top);
    if (width >= 0 && height >= 0) {
        widget->resize(width, height);
    } else {
        widget->adjustSize();
    }
}

void setTextColor(QWidget* widget, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
}

void setColors(QWidget* widget, const QColor& text, const QColor& background) {
    QPalette palette = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, text);
    }
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
        palette.setColor(QPalette::Disabled, role, background);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setClassicFont(QWidget* widget, const char* family, int pixelSize, bool bold,
                    bool underline = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    widget->setFont(font);
}

void setBold(QWidget* widget, bool underline = false) {
    QFont font = widget->font();
    font.setBold(true);
    font.setUnderline(underline);
    widget->setFont(font);
}

// Panels colour only their own face: edits on them keep white fields.
void setFaceColor(QWidget* panel, const QColor& face) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, face);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

QFrame* makePanel(QWidget* parent, const char* name) {
    auto* panel = make<QFrame>(parent, name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* label = make<QLabel>(parent, name);
    label->setText(caption);
    place(label, left, top);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const QString& text = QString()) {
    auto* edit = make<QLineEdit>(parent, name);
    edit->setText(text);
    place(edit, left, top, width, height);
    return edit;
}

SpinEdit* makeSpin(QWidget* parent, const char* name, int left, int top, int width, int height,
                   std::int64_t value) {
    auto* spin = make<SpinEdit>(parent, name);
    spin->setReadOnly(true);
    spin->setValue(value);
    place(spin, left, top, width, height);
    return spin;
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
      abrefD(dialogs, this, QStringLiteral("Todos los archivos (*.*)|*.*")),
      abrefJ(dialogs, this, QStringLiteral("Zelko|*.*|Hacha (*.0)|*.0")),
      state_(state),
      dialogs_(dialogs),
      notifier_(notifier),
      guard_(dialogs, this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClassicFont(this, "MS Sans Serif", 11, false);
    setTextColor(this, clRed);
    resize(586, 338);
    move(89, 126);

    buildToolBar();
    auto* client = make<QWidget>(this, "ClientArea");
    auto* layout = new AlignLayout(client);
    setCentralWidget(client);
    Panel1 = makePanel(client, "Panel1");
    Panel2 = makePanel(client, "Panel2");
    pcredit = makePanel(client, "pcredit");
    layout->addWidget(Panel1, AlignLayout::Align::Client);
    layout->addWidget(Panel2, AlignLayout::Align::Client);
    layout->addWidget(pcredit, AlignLayout::Align::Client);
    buildSplitPanel();
    buildJoinPanel();
    buildAboutPanel();
    Panel1->hide();
    Panel2->hide();
    pcredit->hide();
    connectHandlers();
    setUpKeyboard();
    setAcceptDrops(true);
}

TForm1::~TForm1() = default;

void TForm1::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(32, 32));
    // A dark strip with a raised outer and a lowered inner edge, so that the
    // silver captions stand out.
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a4f66, "
        "stop:1 #1f2d3d); border-top: 2px solid #6d86a3; border-bottom: 2px solid #0c141d; "
        "padding: 2px; spacing: 2px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; }"
        "QToolButton:hover { border: 1px solid #8aa4c2; background: rgba(255, 255, 255, 24); }"
        "QToolButton:pressed { background: rgba(0, 0, 0, 60); }"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    const struct {
        QToolButton** button;
        const char* name;
        const char* caption;
        const char* image;
    } buttons[] = {
        {&ToolButton1, "ToolButton1", " Abrir un fichero para DIVIDIR... ", ":/images/dividir.svg"},
        {&ToolButton2, "ToolButton2", " Abrir partes para JUNTAR... ", ":/images/juntar.svg"},
        {&ToolButton3, "ToolButton3", "Sobre Zelko... / Ayuda", ":/images/ayuda.svg"},
    };
    for (const auto& entry : buttons) {
        auto* button = make<QToolButton>(ToolBar1, entry.name);
        button->setText(QString::fromUtf8(entry.caption));
        button->setIcon(artwork::svgIcon(QString::fromLatin1(entry.image), {QSize(32, 32)}));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(180, 52);
        button->setAutoRaise(true);
        setClassicFont(button, "Times New Roman", 12, true);
        setTextColor(button, clSilver);
        ToolBar1->addWidget(button);
        *entry.button = button;
    }
    ToolButton3->setCursor(Qt::PointingHandCursor);
}

void TForm1::buildSplitPanel() {
    auto* layout = new AlignLayout(Panel1);
    Panel4 = makePanel(Panel1, "Panel4");
    Panel4->resize(586, 52);
    setFaceColor(Panel4, clMedGray);
    Panel3 = makePanel(Panel1, "Panel3");
    Panel3->resize(240, 200);
    setFaceColor(Panel3, clMoneyGreen);
    layout->addWidget(Panel4, AlignLayout::Align::Bottom);
    layout->addWidget(Panel3, AlignLayout::Align::Left);

    Label12 = makeLabel(Panel3, "Label12", QStringLiteral("Tamaño de las partes"), 8, 13);
    setTextColor(Label12, clMaroon);
    setBold(Label12, true);
    Label12->adjustSize();
    RadioButton1 = make<QRadioButton>(Panel3, "RadioButton1");
    RadioButton1->setText(QStringLiteral("Diskette (%1 Mb)").arg(floatToStr(1.38)));
    RadioButton1->setChecked(true);
    place(RadioButton1, 8, 41, 140, 17);
    cpersonalizada = make<QRadioButton>(Panel3, "cpersonalizada");
    cpersonalizada->setText(QStringLiteral("Personalizada..."));
    place(cpersonalizada, 8, 65, 140, 17);
    Label8 = makeLabel(Panel3, "Label8", QStringLiteral("Mbytes"), 11, 92);
    setTextColor(Label8, clBlue);
    setClassicFont(Label8, "MS Sans Serif", 15, true);
    Label8->adjustSize();
    cmbytes = makeEdit(Panel3, "cmbytes", 8, 115, 73, 28, floatToStr(1.38));
    setClassicFont(cmbytes, "MS Sans Serif", 16, false);
    Label7 = makeLabel(Panel3, "Label7", QStringLiteral("Kbytes"), 91, 92);
    setTextColor(Label7, clNavy);
    setBold(Label7);
    Label7->adjustSize();
    cmb = makeEdit(Panel3, "cmb", 88, 115, 73, 21, QStringLiteral("1400"));

    cguardar1 = make<QCheckBox>(Panel1, "cguardar1");
    cguardar1->setText(QStringLiteral("Guardar los archivos resultantes en el mismo directorio"));
    cguardar1->setChecked(true);
    setColors(cguardar1, clLime, Qt::black);
    place(cguardar1, 288, 9, std::max(281, cguardar1->sizeHint().width()), 17);
    Label5 = makeLabel(Panel1, "Label5", QStringLiteral("Partes resultantes..."), 344, 49);
    setTextColor(Label5, clNavy);
    setBold(Label5);
    Label5->adjustSize();
    partes = makeSpin(Panel1, "partes", 376, 65, 57, 31, 1);
    setColors(partes, Qt::white, Qt::black);
    setClassicFont(partes, "MS Serif", 20, false);
    cbytes = makeSpin(Panel1, "cbytes", 440, 65, 121, 22, 0);
    cbytes->hide();
    Label1 = makeLabel(Panel1, "Label1", QStringLiteral("Bytes"), 495, 89);
    Label1->hide();
    Button1 = make<QPushButton>(Panel1, "Button1");
    Button1->setText(QStringLiteral("Dividir >>"));
    setClassicFont(Button1, "Arial", 19, true);
    setTextColor(Button1, clRed);
    place(Button1, 328, 113, 201, 72);
    // Off by default: the classic program wrote pieces only.
    csuma = make<QCheckBox>(Panel1, "csuma");
    csuma->setText(QStringLiteral("Crear fichero de comprobación (.sha256)"));
    place(csuma, 288, 197, std::max(281, csuma->sizeHint().width()), 17);
    Bd = make<QPushButton>(Panel1, "Bd");
    Bd->hide();

    Label11 = makeLabel(Panel4, "Label11", QStringLiteral("Fichero original"), 8, 8);
    setTextColor(Label11, Qt::white);
    setBold(Label11);
    Label11->adjustSize();
    nombref = makeEdit(Panel4, "nombref", 8, 25, 377, 21);
    nombref->setReadOnly(true);
    Panel5 = makePanel(Panel4, "Panel5");
    place(Panel5, 392, 3, 185, 46);
    Label3 = makeLabel(Panel5, "Label3", QStringLiteral("Kb"), 8, 2);
    setTextColor(Label3, clTeal);
    setBold(Label3, true);
    Label3->adjustSize();
    tamanyo = makeLabel(Panel5, "tamanyo", QStringLiteral("0000"), 8, 21);
    tamanyo->resize(90, 20);
    Label4 = makeLabel(Panel5, "Label4", QStringLiteral("Mb"), 104, 2);
    setTextColor(Label4, clTeal);
    setBold(Label4, true);
    Label4->adjustSize();
    tamanyo2 = makeLabel(Panel5, "tamanyo2", QStringLiteral("0000"), 104, 18);
    tamanyo2->resize(76, 20);
}

void TForm1::buildJoinPanel() {
    auto blue = [](QLabel* label) {
        setTextColor(label, clBlue);
        setBold(label);
        label->adjustSize();
    };
    Label9 = makeLabel(Panel2, "Label9", QStringLiteral("Fichero"), 16, 8);
    blue(Label9);
    nombref2 = makeEdit(Panel2, "nombref2", 16, 25, 377, 21);
    nombref2->setReadOnly(true);
    Label6 = makeLabel(Panel2, "Label6", QStringLiteral("Partes:"), 16, 64);
    blue(Label6);
    partes2 = makeSpin(Panel2, "partes2", 16, 84, 57, 30, 0);
    Label10 = makeLabel(Panel2, "Label10", QStringLiteral("Fichero resultante (MB)"), 99, 64);
    blue(Label10);
    resmb = makeEdit(Panel2, "resmb", 99, 84, 65, 28, QStringLiteral("0"));
    resmb->setReadOnly(true);
    celiminar = make<QCheckBox>(Panel2, "celiminar");
    celiminar->setText(QStringLiteral("Eliminar las partes originales"));
    place(celiminar, 16, 128, 220, 17);
    cguardar2 = make<QCheckBox>(Panel2, "cguardar2");
    cguardar2->setText(QStringLiteral("Guardar el archivo resultante en el mismo directorio"));
    cguardar2->setChecked(true);
    place(cguardar2, 16, 152, 300, 17);
    tipof = new RadioGroup(QStringLiteral("Tipo de fichero"), kindItems(), Panel2);
    tipof->setObjectName(QStringLiteral("tipof"));
    tipof->setItemIndex(0);
    tipof->setEnabled(false);
    place(tipof, 368, 56, 185, 105);
    Button3 = make<QPushButton>(Panel2, "Button3");
    Button3->setText(QStringLiteral("Juntar >>"));
    setClassicFont(Button3, "Arial", 19, true);
    setTextColor(Button3, clRed);
    place(Button3, 368, 180, 185, 69);
    Bj = make<QPushButton>(Panel2, "Bj");
    Bj->setText(QStringLiteral("Juntar ficheros..."));
    Bj->hide();
}

void TForm1::buildAboutPanel() {
    auto* layout = new AlignLayout(pcredit);
    Panel6 = makePanel(pcredit, "Panel6");
    Panel6->resize(586, 136);
    Memo1 = make<QPlainTextEdit>(pcredit, "Memo1");
    layout->addWidget(Panel6, AlignLayout::Align::Top);
    layout->addWidget(Memo1, AlignLayout::Align::Client);

    Image1 = make<QLabel>(Panel6, "Image1");
    place(Image1, 8, 8, 173, 91);
    // A scaled screen gets the picture drawn at twice the size.
    const bool doubled = Image1->devicePixelRatioF() > 1.0;
    QFile logo(doubled ? QStringLiteral(":/images/logo@2x.jpg")
                       : QStringLiteral(":/images/logo.jpg"));
    if (logo.open(QIODevice::ReadOnly)) {
        QPixmap picture = QPixmap::fromImage(JpegDecoder::decode(logo.readAll()));
        picture.setDevicePixelRatio(doubled ? 2.0 : 1.0);
        Image1->setPixmap(picture);
    }
    Label2 = makeLabel(Panel6, "Label2", QStringLiteral("ZelkO v1.5"), 184, 8);
    setTextColor(Label2, clBlue);
    setClassicFont(Label2, "MS Serif", 13, true);
    Label2->adjustSize();
    Label13 = makeLabel(Panel6, "Label13",
                        QStringLiteral("Divisor de ficheros en partes más pequeñas. Gran "
                                       "velocidad de proceso. Compatible con otros formatos"),
                        184, 24);
    Label13->setWordWrap(true);
    Label13->resize(301, 48);
    Memo2 = make<QPlainTextEdit>(Panel6, "Memo2");
    Memo2->setPlainText(
        QStringLiteral("Programa gratuito del equipo de Zelko.\nGracias por usarlo y difundirlo."));
    setColors(Memo2, clRed, Qt::black);
    Memo2->setEnabled(false);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(Memo2, 184, 77, 273, 41);
    Edit1 = makeEdit(Panel6, "Edit1", 8, 101, 173, 25, toQString(kWebAddress));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setCursor(Qt::PointingHandCursor);
    Edit1->setToolTip(
        QStringLiteral("Visita la web donde encontrarás más programas free, foros, etc"));
    setColors(Edit1, clLime, Qt::black);
    setBold(Edit1);
    Edit1->installEventFilter(this);
    Button2 = make<QPushButton>(Panel6, "Button2");
    Button2->setText(QStringLiteral("Ok"));
    place(Button2, 486, 32, 75, 81);

    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBold(Memo1);
    Memo1->setPlainText(readResource(QStringLiteral(":/text/guia.txt")));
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
    connect(cmb, &QLineEdit::textChanged, this, guard_.slot([this] { cmbChange(); }));
    connect(cmbytes, &QLineEdit::textChanged, this, guard_.slot([this] { cmbytesChange(); }));
    // A radio button's click handler runs when it becomes checked.
    connect(RadioButton1, &QRadioButton::toggled, this,
            [this, click = guard_.slot([this] { RadioButton1Click(); })](bool checked) {
                if (checked) {
                    click();
                }
            });
}

void TForm1::showEvent(QShowEvent* event) {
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

void TForm1::chooseSplitFile(const QString& path) {
    // The split reads the source's name from the dialog, however it came.
    abrefD.setFileName(path);
    nombref->setText(abrefD.fileName());
    state_.fileMode = OpenMode::ReadOnly;
    File file = File::openExisting(localPath(abrefD.fileName()), state_.fileMode);
    state_.tamfichero = file.size();
    // The megabytes come from the whole kilobytes, not from the bytes.
    const std::int64_t kb = state_.tamfichero / kKilobyte;
    tamanyo->setText(QString::number(kb));
    tamanyo2->setText(floatToStr(DosDecimales(static_cast<double>(kb) / 1024)));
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

void TForm1::chooseJoinPiece(const QString& path) {
    const std::string chosen = localPath(path);
    state_.nombreorig = chosen;
    joinPiece_ = chosen;
    const SetKind kind = JoinSelection::kindOf(chosen);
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
    resmb->setText(state_.tamtotal != 0
                       ? floatToStr(DosDecimales(static_cast<double>(state_.tamtotal) / kMegabyte))
                       : QString());
    partes2->setValue(static_cast<std::int32_t>(state_.numpartes));
    nombref2->setText(qs(state_.nombreorig));
}

void TForm1::refuseJoinSelection(const std::exception& refusal) {
    Panel2->hide();
    dialogs_.showMessage(this, qs(refusal.what()));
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
        SetDescription set = JoinSelection::select(chosen, state_);
        // A run killed in that folder left its record: finished or undone
        // first, and the set read as it is now.
        if (const std::string recovered = SetGuard::recoverInterrupted(set.folder, set.outputName);
            !recovered.empty()) {
            dialogs_.showMessage(this, qs(recovered));
            set = JoinSelection::select(chosen, state_);
        }
        if (set.outputName.empty()) {
            // The pieces' names do not tell the original's (split's bare
            // "x" prefix): the user names it, as a plain file name.
            QString name;
            if (!dialogs_.askText(this, applicationTitle(), qs(join_texts::kAskOutputName), name)) {
                throw Refusal(join_texts::kNoOutputGiven);
            }
            if (plainFileName(localPath(name.trimmed())).empty()) {
                throw Refusal(join_texts::kBadOutputName);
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
    const QString caption = qs(step.caption);
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
    progress.step(step);
}

void TForm1::showFolderChooser() {
    if (Form2_) {
        dialogs_.showModal(*Form2_);
    }
}

void TForm1::Button1Click() {
    if (state_.tamfichero <= 0) {
        dialogs_.showMessage(this, qs(split_texts::emptySource(localPath(nombref->text()))));
        return;
    }
    const std::int64_t partKb = strToInt(cmb->text());
    const std::int64_t fileKb = strToInt(tamanyo->text());
    if (partKb > fileKb) {
        dialogs_.showMessage(this, toQString(split_texts::kPartTooLarge));
        cmb->setFocus();
        return;
    }
    SplitRequest request;
    request.sourcePath = localPath(nombref->text());
    request.expectedSize = state_.tamfichero;
    request.pieceSize = cbytes->value();
    request.pieceCount = partes->value();
    request.openMode = state_.fileMode;
    request.writeChecksumFile = csuma->isChecked();
    // Refuse what cannot be done while the window is still as the user left it.
    SplitEngine::check(request);

    std::vector<std::string> pieces;
    std::string done;
    SplitEngine engine;
    {
        BusyWindow busy(*this);
        Panel1->hide();
        const std::string chosen = localPath(abrefD.fileName());
        state_.dirsalida = directoryPart(chosen);
        state_.nombrebase = namePart(chosen);
        if (!cguardar1->isChecked()) {
            showFolderChooser();
        }
        // A chooser confirmed with nothing selected leaves no folder: the
        // pieces then go next to the source, never into the working directory.
        request.outputDir = state_.dirsalida.empty() ? directoryPart(chosen) : state_.dirsalida;
        request.baseName = state_.nombrebase;
        ProgressWindow progress(this);
        EndNotice notice(notifier_, EndNotice::Command::Split, progress);
        pieces = notice.watch([&] {
            return engine.run(request,
                              [&](const ProgressStep& step) { showProgress(progress, step); });
        });
        done = split_texts::done(request.sourcePath, static_cast<std::int64_t>(pieces.size())) +
               "\n" + split_texts::piecesFolder(shownFolder(request.outputDir));
        notice.end(EndNotice::Outcome::Done, qs(done));
    }
    // Shown once the window is enabled again: a message box owned by a
    // disabled window would take no input either.
    showResult(done, request.outputDir);
    // What the split has to tell besides: an interrupted run it finished, a
    // checksum list of other files it left alone.
    for (const std::string& notice : engine.notices()) {
        dialogs_.showMessage(this, qs(notice));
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
        EndNotice notice(notifier_, EndNotice::Command::Join, progress);
        result = notice.watch([&] {
            return JoinEngine().run(
                plan, [&](const ProgressStep& step) { showProgress(progress, step); });
        });
        done = join_texts::done(result.pieces, result.output) + "\n" +
               join_texts::verification(result.verification);
        notice.end(EndNotice::Outcome::Done, qs(done));
    }
    showResult(done, directoryPart(result.output));
    for (const std::string& notice : result.notices) {
        dialogs_.showMessage(this, qs(notice));
    }
    // The join succeeded; what "Eliminar" left behind is said after it.
    if (result.deletionCancelled) {
        dialogs_.showMessage(this, qs(join_texts::kDeletionCancelled));
    }
    if (!result.undeleted.empty()) {
        std::string warning = join_texts::kUndeletedLead;
        for (const auto& piece : result.undeleted) {
            warning += "\n" + join_texts::undeleted(piece.path, IoError::reason(piece.error));
        }
        dialogs_.showError(this, qs(warning));
    }
}

void TForm1::showResult(const std::string& text, const std::string& folder) {
    if (dialogs_.showResult(this, qs(text)) && !dialogs_.openFolder(displayText(folder))) {
        dialogs_.showMessage(this, qs("No se puede abrir la carpeta " + shownFolder(folder) +
                                      ": el escritorio no tiene con qué mostrarla"));
    }
}

double TForm1::DosDecimales(double x) {
    return dosDecimales(x);
}

void TForm1::CalculaPartes(PartSizeEdit edited) {
    const QString text = edited == PartSizeEdit::Megabytes ? cmbytes->text() : cmb->text();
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

}  // namespace zelko
