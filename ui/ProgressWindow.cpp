#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QShowEvent>

#include "state/Cancelled.h"
#include "state/ProgramInfo.h"
#include "ui/CatalogTranslator.h"
#include "ui/NumberText.h"
#include "ui/PathText.h"
#include "ui/SignalCloser.h"
#include "ui/WindowPlacement.h"

namespace zelko {
namespace {

// The bar counts whole percents: its value is the share the title and the
// main window's caption show, worked out once (shareOf).
constexpr int kScale = 100;
// Events are handled at most this often: often enough to paint smoothly
// and answer the button at once, seldom enough to cost nothing.
constexpr std::int64_t kEventsEveryMs = 30;
// The texts change a few times a second: often enough to look alive,
// seldom enough to be read.
constexpr std::int64_t kTextsEveryMs = 250;
const QString kSeparator = QStringLiteral("  ·  ");

// The dialog, placed over its anchor just before it first appears.
class AnchoredDialog : public QProgressDialog {
public:
    explicit AnchoredDialog(const QWidget* anchor) : anchor_(anchor) {}

protected:
    // After the dialog took its size, before it is on the screen.
    void showEvent(QShowEvent* event) override {
        QProgressDialog::showEvent(event);
        if (anchor_ && !event->spontaneous()) {
            placeOverAnchor();
        }
    }

private:
    void placeOverAnchor() {
        QScreen* screen = anchor_->screen();
        if (!screen) {
            return;
        }
        setScreen(screen);
        // Before it is on the screen the dialog has no frame yet: it gets
        // one like its anchor's.
        const QSize decoration = anchor_->frameGeometry().size() - anchor_->size();
        // Whole on the anchor's screen, even when the anchor is not.
        move(placement::centredOver(QRect(QPoint(), size() + decoration), anchor_->frameGeometry(),
                                    screen->availableGeometry())
                 .topLeft());
    }

    const QWidget* anchor_;
};

}  // namespace

ProgressWindow::ProgressWindow(const QWidget* anchor, Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock_ = [timer] { return timer->elapsed(); };
    }
    startMs_ = clock_();
    dialog_ = std::make_unique<AnchoredDialog>(anchor);
    dialog_->setObjectName(QStringLiteral("progreso"));
    dialog_->setWindowTitle(toQString(kApplicationTitle));
    // The dialog's own bar has no name: a screen reader would say only
    // "barra de progreso". Its value is the share done, as the bar shows it.
    auto* bar = new QProgressBar;
    bar->setAccessibleName(qtr("Progreso"));
    // The bar's value is the share itself, so its own %p is that share.
    bar->setFormat(formatText(qtr("{1} %"), {QStringLiteral("%p")}));
    dialog_->setBar(bar);
    dialog_->setCancelButtonText(qtr("&Cancelar"));
    dialog_->setRange(0, kScale);
    dialog_->setMinimumDuration(1000);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setWindowModality(Qt::ApplicationModal);
    // Closing it cancels, as "Cancelar" does; minimised or maximised, it
    // would leave a disabled window and nothing to press.
    dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    dialog_->setMinimumWidth(420);
    dialog_->setValue(0);
}

ProgressWindow::~ProgressWindow() = default;

QProgressDialog* ProgressWindow::dialog() const {
    return dialog_.get();
}

std::int64_t ProgressWindow::elapsedMs() const {
    return clock_() - startMs_;
}

void ProgressWindow::step(const ProgressStep& step) {
    if (SignalCloser::requested() != 0) {
        throw Cancelled();
    }
    const std::int64_t now = clock_();
    // A new caption waits for the next turn too: the split's steps go
    // "reading", "writing piece i", "reading" many times a second. The bar
    // and the title move with the texts, from the same step, so that the
    // share, the bytes and the piece they show are one sample's.
    if (textsMs_ < 0 || now - textsMs_ >= kTextsEveryMs) {
        // The speed is sampled as often as it is shown: a handful of
        // samples a second is all its measure needs.
        rate_.add(now, step.bytesDone, step.bytesTotal);
        dialog_->setLabelText(displayText(step.caption) + QChar('\n') + detailsText(step));
        if (QProgressBar* bar = dialog_->findChild<QProgressBar*>()) {
            bar->setAccessibleDescription(detailsText(step));
        }
        // setValue also shows the dialog once the work has taken a second.
        dialog_->setValue(static_cast<int>(shareOf(step)));
        shownShare_ = shareText(step);
        if (const QString title = titleText(step); dialog_->windowTitle() != title) {
            dialog_->setWindowTitle(title);
        }
        textsMs_ = now;
    }
    if (eventsMs_ < 0 || now - eventsMs_ >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        eventsMs_ = now;
    }
    if (dialog_->wasCanceled() || SignalCloser::requested() != 0) {
        throw Cancelled();
    }
}

void ProgressWindow::setTask(Task task, const QString& fileName) {
    task_ =
        formatText(task == Task::Split ? qtr("dividiendo {1}") : qtr("juntando {1}"), {fileName});
}

std::int64_t ProgressWindow::shareOf(const ProgressStep& step) {
    // Whole percents done, rounded down: 100 % only once every byte is.
    if (step.bytesTotal <= 0 || step.bytesDone <= 0) {
        return 0;
    }
    return std::min(step.bytesDone, step.bytesTotal) * 100 / step.bytesTotal;
}

QString ProgressWindow::shareText(const ProgressStep& step) {
    return formatText(qtr("{1} %"), {QString::number(shareOf(step))});
}

QString ProgressWindow::titleText(const ProgressStep& step) const {
    return task_.isEmpty() ? toQString(kApplicationTitle)
                           : QStringLiteral("%1 · %2").arg(shareText(step), task_);
}

QString ProgressWindow::detailsText(const ProgressStep& step) const {
    if (step.bytesTotal <= 0) {
        return {};
    }
    QString text = toQString(amountText(step.bytesDone, step.bytesTotal));
    if (const std::optional<double> speed = rate_.bytesPerSecond()) {
        text += kSeparator + toQString(speedText(*speed, toStdText(decimalSeparatorText())));
        if (const std::optional<std::int64_t> left = rate_.secondsLeft()) {
            text += kSeparator + toQString(timeLeftText(*left));
        }
    } else {
        text += kSeparator + qtr("calculando…");
    }
    return text;
}

}  // namespace zelko
