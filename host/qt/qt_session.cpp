// The Qt host: the end of the session. A signal that asks the program to
// end (SIGTERM at logout or shutdown, SIGHUP when its terminal closes,
// SIGINT for Ctrl+C) and the session manager's request to keep the data
// both end the session the program's way: its windows are asked and told
// (HostCore::endSession), as File > Exit with nothing left to ask. The
// handler only writes a byte to a pipe; the loop reads it and does the work
// on its own thread. A second signal, for a program that does not respond,
// ends the process as the signal would have.
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include "host/qt/qt_host.h"

namespace host::qt {

namespace {

int sessionEndPipe[2] = {-1, -1};
volatile std::sig_atomic_t endRequested = 0;

void onEndSignal(int signal) {
    if (endRequested) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    endRequested = 1;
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
        endSession();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest,
                     [this](QSessionManager&) { endSession(); });
}

}  // namespace host::qt
