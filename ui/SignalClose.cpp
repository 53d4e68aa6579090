// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalClose.h"

#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(Signals)];
bool handled[std::size(Signals)];

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Non-blocking: when the pipe is full, a close is already on its way.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace

CloseOnSignals::CloseOnSignals(QObject* parent) : QObject(parent) {
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default action
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignals::drain);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored at start (nohup, a script's background job) stays ignored.
    for (size_t i = 0; i < std::size(Signals); ++i) {
        handled[i] = sigaction(Signals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN;
        if (handled[i]) sigaction(Signals[i], &action, nullptr);
    }
}

CloseOnSignals::~CloseOnSignals() {
    if (!notifier_) return;
    for (size_t i = 0; i < std::size(Signals); ++i)
        if (handled[i]) sigaction(Signals[i], &previous[i], nullptr);
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void CloseOnSignals::drain() {
    char bytes[64];
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    // It closes modal dialogs first, so that no nested event loop is left
    // running beneath a window that is gone.
    QApplication::closeAllWindows();
}
