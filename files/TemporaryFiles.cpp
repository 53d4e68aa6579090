// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemporaryFiles.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace life {
namespace {

// A handler may use only what is async-signal-safe: fixed buffers, lock-free
// atomics and unlink.
enum SlotState : int { Free, Filling, Watched };

struct Slot {
    std::atomic<int> state{Free};
    char path[4096];
};

constexpr int SlotCount = 16;
Slot slots[SlotCount];
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void RemoveAndDie(int signal) {
    for (Slot& slot : slots)
        if (slot.state.load() == Watched) ::unlink(slot.path);
    // SA_RESETHAND has put the default action back; it comes once this returns.
    ::raise(signal);
}

// The signals whose default action ends the program (signal(7)); the
// real-time ones are added by number.
constexpr int Ending[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                          SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                          SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

void InstallWhereDefault(int signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = RemoveAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : Ending) InstallWhereDefault(signal);
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) InstallWhereDefault(signal);
    });
}

int WatchTemporaryFile(const std::string& path) {
    if (path.size() >= sizeof Slot::path) return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(Watched);
        return i;
    }
    return -1;
}

void ForgetTemporaryFile(int slot) {
    if (slot >= 0 && slot < SlotCount) slots[slot].state.store(Free);
}

}  // namespace life
