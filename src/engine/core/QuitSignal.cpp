#include "engine/core/QuitSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Verdalune::Engine::QuitSignal {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// Lock-free, so safe to touch from a handler on any thread.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);
int wakePipe[2] = {-1, -1};

void Wake() {
    if (wakePipe[1] < 0) return;
    const int saved = errno;
    const char byte = 1;
    // Full pipe: it is readable already, which is all a waiter needs.
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void Handle(int signal) {
    int none = 0;
    if (!received.compare_exchange_strong(none, signal)) {
        // Asked again while closing: the system's own way, now.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    Wake();
}

} // namespace

// Above the standard streams: one that was closed at the start must not become
// the pipe (what is printed would go down it).
static int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

void Install() {
    struct sigaction action {};
    action.sa_handler = Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals) ::sigaction(s, &action, nullptr);
    // A signal before the pipe exists is kept in the flag, which the loops read first.
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakePipe[0] = AboveStandardStreams(wakePipe[0]);
        wakePipe[1] = AboveStandardStreams(wakePipe[1]);
        for (int& end : wakePipe)
            if (end >= 0) ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
}

void Release() {
    for (int s : Signals) ::signal(s, SIG_DFL);
    if (const int signal = received.load()) ::raise(signal);
}

int Received() { return received.load(); }

int WakeFd() { return wakePipe[0]; }

std::string_view Name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void Raise(int signal) {
    received.store(signal);
    Wake();
}

void Clear() {
    received.store(0);
    char drain[64];
    if (wakePipe[0] >= 0)
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
}

} // namespace Verdalune::Engine::QuitSignal
