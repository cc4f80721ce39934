#pragma once

#include <chrono>
#include <cstdio>

#include "state/Progress.h"

namespace zelko {

// The progress of a long command on a terminal: piece i of T, percent and
// speed, redrawn in place on stderr. Also where Ctrl-C is noticed: once it
// was pressed, the next step throws Cancelled.
class TerminalProgress {
public:
    // Draws only when `draw` is set (stderr is a terminal and not -q).
    explicit TerminalProgress(bool draw);
    ~TerminalProgress();

    void step(const ProgressStep& step);
    // Throws Cancelled once a signal asked to stop; draws nothing.
    static void poll();

    // Makes Ctrl-C (SIGINT), SIGTERM and SIGHUP stop the command at its next step
    // instead of killing the process in the middle of a write.
    static void catchInterrupts();
    // The exit code of a command that one of them stopped.
    static int cancelledExitCode();

private:
    void draw(const ProgressStep& step);

    bool draw_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    int delayMs_ = 0;
    bool unforeseenFault_ = false;
};

}  // namespace zelko
