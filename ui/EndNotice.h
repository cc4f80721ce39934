#pragma once

#include <QString>
#include <exception>

#include "state/Cancelled.h"
#include "ui/PathText.h"

namespace zelko {

class Notifier;
class ProgressWindow;

// Tells the desktop how a long command ended (done, failed or cancelled)
// when none of the program's windows is the active one by then: the user
// turned to something else while it ran. A command shorter than the
// notifier's minimum is not told.
class EndNotice {
public:
    enum class Command { Split, Join };
    enum class Outcome { Done, Failed, Cancelled };

    // `notifier` may be null: nothing is told. The time is the progress
    // window's.
    EndNotice(Notifier* notifier, Command command, const ProgressWindow& progress)
        : notifier_(notifier), command_(command), progress_(progress) {}

    // Runs the command; a failure or a cancel is told as it passes on.
    template <typename Work>
    decltype(auto) watch(Work&& work) {
        try {
            return work();
        } catch (const Cancelled&) {
            end(Outcome::Cancelled, {});
            throw;
        } catch (const std::exception& failure) {
            end(Outcome::Failed, displayText(failure.what()));
            throw;
        }
    }

    // The command's end; `detail` is the message the window shows for it
    // (for a cancel, the notice says what was undone).
    void end(Outcome outcome, const QString& detail);

    static QString summary(Command command, Outcome outcome);

private:
    Notifier* notifier_;
    Command command_;
    const ProgressWindow& progress_;
};

}  // namespace zelko
