#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "state/Progress.h"
#include "ui/TransferRate.h"

class QProgressDialog;
class QWidget;

namespace zelko {

// The progress of a long command: a dialog that appears after about a
// second with the step's text, the bar, the bytes done of the total, the
// speed, the time left and a "Cancelar" button, centred over the window the
// command came from. Its title carries the share done and what is done to
// which file ("45 % · dividiendo datos.bin"), so that a task bar or a
// window list shows it, and its bar is named for screen readers. The work stays on this thread;
// each step keeps the windows painted and lets the dialog take its button press.
class ProgressWindow {
public:
    // Milliseconds on a steady clock; tests give their own.
    using Clock = std::function<std::int64_t()>;

    // `anchor` only places the dialog, on its screen and over its middle:
    // it is no parent, since the window is disabled while the work runs and
    // a dialog it owned would be disabled with it.
    explicit ProgressWindow(const QWidget* anchor = nullptr, Clock clock = {});
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // What the command does, shown in the title after the share done.
    enum class Task : std::uint8_t { Split, Join };
    void setTask(Task task, const QString& fileName);

    // Shows the step; throws Cancelled once the user pressed "Cancelar" or
    // the program was asked to close (SignalCloser).
    void step(const ProgressStep& step);

    // How long the command has run.
    std::int64_t elapsedMs() const;

    QProgressDialog* dialog() const;

    // The whole percents of a step's bytes done: the one figure the bar,
    // the title and the main window's caption show.
    static std::int64_t shareOf(const ProgressStep& step);
    // That share as the titles show it ("45 %").
    static QString shareText(const ProgressStep& step);
    // The share the bar and the title show now: they change together, so a
    // caption that shows this agrees with both.
    const QString& shownShare() const { return shownShare_; }

private:
    QString detailsText(const ProgressStep& step) const;
    QString titleText(const ProgressStep& step) const;

    Clock clock_;
    std::int64_t startMs_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
    QString task_;
    QString shownShare_;
    TransferRate rate_;
    // When events were last let through and the texts last written; -1
    // before the first step.
    std::int64_t eventsMs_ = -1;
    std::int64_t textsMs_ = -1;
};

}  // namespace zelko
