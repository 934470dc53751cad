/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the Qt event loop. The handler writes one
 * byte to a socket pair, and a notifier on the other end calls Wake. Only one object at a time
 * installs handlers; a second finds WakeFd set and installs nothing.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// The writing end for the handler; -1 while no object listens.
volatile sig_atomic_t WakeFd = -1;

void OnSignal(int) {
    // write may change errno, and the interrupted code must see its own value.
    const int saved = errno;
    const int fd = WakeFd;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal) : OnSignal_(std::move(onSignal)) {
    if (WakeFd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Fds_) != 0)
        return;
    // Set before the handlers go in, so a signal arriving at once already finds the writing end.
    WakeFd = Fds_[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART keeps interrupted system calls elsewhere in the program from failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
    Notifier_ = new QSocketNotifier(Fds_[0], QSocketNotifier::Read, this);
    connect(Notifier_, &QSocketNotifier::activated, this, [this] { Wake(); });
}

TTerminationSignals::~TTerminationSignals() {
    if (!Notifier_)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
    // Default handlers go back before WakeFd is cleared and the descriptors closed, so the handler
    // never writes to a closed descriptor.
    WakeFd = -1;
    delete Notifier_;
    ::close(Fds_[0]);
    ::close(Fds_[1]);
}

void TTerminationSignals::Wake() {
    char bytes[16];
    // Drains every pending byte of the non-blocking socket, so several signals at once call the
    // callback once.
    while (::read(Fds_[0], bytes, sizeof bytes) > 0) {
    }
    if (OnSignal_)
        OnSignal_();
}
