#include "ui/SignalCloser.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace zelko {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the GUI thread.
int pipeEnds[2] = {-1, -1};
int requestedSignal = 0;

extern "C" void onCloseSignal(int signal) {
    // Async-signal-safe only: one write, errno kept for the code it broke into.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = saved;
}

}  // namespace

SignalCloser::SignalCloser() {
    // Non-blocking both ways: a handler never waits on a full socket, and
    // the reader takes what is there.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        return;  // The signals keep their default action: the program just ends.
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readSignal(); });
    struct sigaction action = {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    // Restarted: the toolkit's and the engines' calls never see EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

SignalCloser::~SignalCloser() {
    if (!notifier_) {
        return;
    }
    for (int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int SignalCloser::requested() {
    return requestedSignal;
}

void SignalCloser::readSignal() {
    unsigned char byte = 0;
    while (::read(pipeEnds[1], &byte, 1) == 1) {
        // The first signal decides the status; later ones only repeat it.
        if (requestedSignal == 0) {
            requestedSignal = byte;
            // Every event loop ends, the modal ones too, and any started
            // later returns at once: a command that runs stops at its next
            // step, and its messages pass without waiting for a click.
            QCoreApplication::exit(exitStatus(byte));
        }
    }
}

}  // namespace zelko
