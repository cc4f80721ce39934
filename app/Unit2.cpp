#include "app/Unit2.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include "fileio/Catalog.h"
#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "state/ProgramState.h"
#include "ui/CatalogTranslator.h"
#include "ui/Dialogs.h"
#include "ui/EnterClicks.h"
#include "ui/PathText.h"

namespace zelko {

TForm2::TForm2(ProgramState& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      state_(state),
      dialogs_(dialogs),
      guard_(dialogs, this) {
    setupUi(this);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(QDir::rootPath());

    dir2->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) {
        dir2->hideColumn(column);
    }
    dir2->sortByColumn(0, Qt::AscendingOrder);

    // The status bar's one simple panel.
    simpleText_ = new QLabel(barra);
    simpleText_->setObjectName(QStringLiteral("barraText"));
    barra->addWidget(simpleText_, 1);

    connect(ToolButton1, &QToolButton::clicked, this, guard_.slot([this] { ToolButton1Click(); }));
    connect(ToolButton2, &QToolButton::clicked, this, guard_.slot([this] { ToolButton2Click(); }));
    connect(dir2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guard_.slot([this] { dir2Click(); }));

    // Escape closes the chooser as its close button does (the dialog's own
    // key); Enter works on the focused button, Tab goes from the buttons to
    // the tree.
    for (QToolButton* button : {ToolButton1, ToolButton2}) {
        EnterClicks::install(button);
    }
    simpleText_->setAccessibleName(qtr("Carpeta seleccionada"));

    selectFolder(QDir::homePath());
    simpleText_->clear();
}

QString TForm2::selectedPath() const {
    QModelIndex current = dir2->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

void TForm2::selectFolder(const QString& path) {
    QModelIndex index = model_->index(path);
    if (!index.isValid()) {
        return;
    }
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
        dir2->expand(up);
    }
    dir2->setCurrentIndex(index);
    dir2->scrollTo(index);
}

QString TForm2::statusText() const {
    return simpleText_->text();
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tree sorts itself as folders load; bring the selection back to view.
    dir2->scrollTo(dir2->currentIndex(), QAbstractItemView::PositionAtCenter);
    guard_.run([this] { FormShow(); });
}

void TForm2::FormShow() {
    simpleText_->clear();
}

void TForm2::dir2Click() {
    simpleText_->setText(selectedPath());
}

void TForm2::ToolButton1Click() {
    const QString path = selectedPath();
    state_.dirsalida = path.isEmpty()
                           ? std::string()
                           : withTrailingSeparator(localPath(QDir::toNativeSeparators(path)));
    accept();
}

void TForm2::ToolButton2Click() {
    const QString parentPath = selectedPath();
    if (parentPath.isEmpty()) {
        dialogs_.showMessage(
            this, qtr("Seleccione primero la carpeta en la que quiere crear una carpeta nueva"));
        return;
    }
    QString name;
    if (!dialogs_.askText(this, qtr("Crear directorio"), qtr("Nombre de la nueva carpeta:"),
                          name)) {
        return;
    }
    if (name.trimmed().isEmpty()) {
        dialogs_.showMessage(this, qtr("No se ha creado ninguna carpeta: el nombre está vacío"));
        return;
    }
    if (name.contains(QChar('/')) || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        dialogs_.showMessage(
            this, qtr("No se ha creado ninguna carpeta: el nombre no puede ser \".\" ni \"..\" ni "
                      "contener \"/\""));
        return;
    }
    const std::string path = withTrailingSeparator(localPath(parentPath)) + localPath(name);
    if (int error = createDirectory(path); error != 0) {
        dialogs_.showMessage(
            this, displayText(formatText(_("No se puede crear la carpeta {1}: {2} (error {3})"),
                                         {path, IoError::reason(error), std::to_string(error)})));
        return;
    }
    selectFolder(displayText(path));
    simpleText_->setText(displayText(path));
}

}  // namespace zelko
