#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "state/Cancelled.h"
#include "state/ProgramInfo.h"
#include "ui/PathText.h"

namespace zelko {
namespace {

constexpr int kScale = 1000;
// Events are handled at most this often: often enough to paint smoothly
// and answer the button at once, seldom enough to cost nothing.
constexpr qint64 kEventsEveryMs = 30;

}  // namespace

ProgressWindow::ProgressWindow() {
    // No parent: the main window is disabled while the work runs, and a
    // dialog it owned would be disabled with it.
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setObjectName(QStringLiteral("progreso"));
    dialog_->setWindowTitle(toQString(kApplicationTitle));
    dialog_->setCancelButtonText(QStringLiteral("Cancelar"));
    dialog_->setRange(0, kScale);
    dialog_->setMinimumDuration(1000);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumWidth(420);
    dialog_->setValue(0);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::step(const ProgressStep& step) {
    const QString label = displayText(step.caption);
    if (dialog_->labelText() != label) {
        dialog_->setLabelText(label);
    }
    const int value =
        step.bytesTotal > 0 ? static_cast<int>(step.bytesDone * kScale / step.bytesTotal) : 0;
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventsEveryMs) {
        // setValue also shows the dialog once the work has taken a second.
        dialog_->setValue(value);
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    if (dialog_->wasCanceled()) {
        throw Cancelled();
    }
}

}  // namespace zelko
