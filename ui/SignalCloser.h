#pragma once

#include <memory>

class QSocketNotifier;

namespace zelko {

// Makes SIGTERM, SIGINT and SIGHUP close the program as its own close
// would: a command that runs is cancelled at its next step and cleans up as
// after any failure, then the event loops end with 128 + the signal's
// number (143, 130, 129). The handler only writes the signal's number to a
// socket; the GUI thread reads it there, so the toolkit is never called
// from inside a handler. One per program, after the application object.
class SignalCloser {
public:
    SignalCloser();
    // Gives the signals back their default action.
    ~SignalCloser();
    SignalCloser(const SignalCloser&) = delete;
    SignalCloser& operator=(const SignalCloser&) = delete;

    // The signal that asked the program to close, 0 while none did. Long
    // commands ask it at each step (ProgressWindow).
    static int requested();
    // The status the program ends with after `signal`.
    static int exitStatus(int signal) { return 128 + signal; }

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zelko
