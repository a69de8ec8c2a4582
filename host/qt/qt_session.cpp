// The Qt host: the end of the session. A signal that asks the program to
// end (SIGTERM at logout or shutdown, SIGHUP when its terminal closes,
// SIGINT for Ctrl+C) and the session manager's request to keep the data
// both end the session the program's way: its windows are asked and told
// (HostCore::endSession), as File > Exit with nothing left to ask. The
// handler only writes a byte to a pipe; the loop reads it and does the work
// on its own thread. A second signal some seconds later, for a program that
// does not respond, ends the process as the signal would have; one that
// follows at once (a shutdown sends SIGTERM and SIGHUP together) waits for
// the first to be done.
#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "host/qt/qt_host.h"

namespace host::qt {

namespace {

int sessionEndPipe[2] = {-1, -1};
// The steady clock's second of the first request, plus one (0: none yet).
volatile std::sig_atomic_t endRequestedAt = 0;
// How long a program may take over its end before a second signal ends it.
constexpr int kUnresponsiveSeconds = 5;

int steadySeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return int(now.tv_sec);
}

void onEndSignal(int signal) {
    if (endRequestedAt) {
        if (steadySeconds() + 1 - endRequestedAt < kUnresponsiveSeconds) return;
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    endRequestedAt = steadySeconds() + 1;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sessionEndPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void QtHost::watchSessionEnd() {
    if (sessionEndPipe[0] < 0 && ::pipe2(sessionEndPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    sessionEndNotifier_ =
        std::make_unique<QSocketNotifier>(sessionEndPipe[0], QSocketNotifier::Read);
    QObject::connect(sessionEndNotifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(sessionEndPipe[0], bytes, sizeof bytes) > 0) {
        }
        endSessionAfterDialogs(50);
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest,
                     [this](QSessionManager&) { endSessionAfterDialogs(50); });
}

void QtHost::endSessionAfterDialogs(int triesLeft) {
    // A dialog (Save As, Open, Print, a question) runs a loop of its own
    // over the windows the end destroys: it is cancelled, and the end comes
    // once that loop is left.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && triesLeft > 0) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(20, [this, triesLeft] { endSessionAfterDialogs(triesLeft - 1); });
        return;
    }
    endSession();
}

}  // namespace host::qt
