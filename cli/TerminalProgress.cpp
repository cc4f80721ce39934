#include "cli/TerminalProgress.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "cli/TerminalText.h"
#include "fileio/Catalog.h"
#include "state/Cancelled.h"

namespace zelko {
namespace {

// Set by the signal handler; the only state a handler may touch.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int signal) {
    interrupted = signal;
}

}  // namespace

TerminalProgress::TerminalProgress(bool draw)
    : draw_(draw), start_(std::chrono::steady_clock::now()) {
    // A test seam: slows every step down so that a test can interrupt a
    // command while it runs.
    if (const char* delay = std::getenv("ZELKO_CLI_TEST_DELAY_MS")) {
        delayMs_ = std::atoi(delay);
    }
    // Another: a fault no command foresees, raised from inside an engine.
    unforeseenFault_ = std::getenv("ZELKO_CLI_TEST_UNFORESEEN_FAULT") != nullptr;
}

TerminalProgress::~TerminalProgress() {
    if (drawn_) {
        clearProgressLine();
    }
}

void TerminalProgress::catchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked call returns, and the loops around it come
    // back to the next step soon.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal hangs up: the same clean stop as Ctrl-C.
    sigaction(SIGHUP, &action, nullptr);
}

int TerminalProgress::cancelledExitCode() {
    // As a shell reports a command that a signal ended: 130 for Ctrl-C,
    // 143 for SIGTERM, 129 for a hang-up.
    return 128 + (interrupted != 0 ? static_cast<int>(interrupted) : SIGINT);
}

void TerminalProgress::poll() {
    if (interrupted) {
        throw Cancelled();
    }
}

void TerminalProgress::step(const ProgressStep& step) {
    if (delayMs_ > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    }
    if (interrupted) {
        throw Cancelled();
    }
    if (unforeseenFault_ && step.bytesDone > 0) {
        throw std::logic_error(_("fallo de prueba"));
    }
    if (draw_) {
        draw(step);
    }
}

void TerminalProgress::draw(const ProgressStep& step) {
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double speed = seconds > 0 ? static_cast<double>(step.bytesDone) / seconds / 1048576 : 0;
    const int percent =
        step.bytesTotal > 0 ? static_cast<int>(step.bytesDone * 100 / step.bytesTotal) : 0;
    // Before the first piece (waiting for another run, opening the set) the
    // step's own caption says what is going on.
    if (step.piece == 0 && !step.caption.empty()) {
        drawProgressLine(step.caption);
        return;
    }
    std::array<char, 32> figures{};
    std::snprintf(figures.data(), figures.size(), "%3d", percent);
    const std::string shownPercent = figures.data();
    std::snprintf(figures.data(), figures.size(), "%.1f", speed);
    // TRANSLATORS: the progress line: piece {1} of {2}, {3} per cent done,
    // {4} megabytes a second.
    const std::string line = formatText(_("Parte {1} de {2}  {3} %  {4} MB/s"),
                                        {std::to_string(step.piece), std::to_string(step.pieces),
                                         shownPercent, std::string(figures.data())});
    drawProgressLine(line);
}

}  // namespace zelko
