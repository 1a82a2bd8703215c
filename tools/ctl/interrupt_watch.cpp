/*
 * Carries a signal from its handler to the Qt thread through a pipe: the handler writes a byte,
 * the notifier on the read end calls onPipe, and that emits `interrupted`. The pipe's ends are
 * globals because a signal handler is given no object, so handler and watch share them. Nothing is
 * delivered until an event loop runs.
 */
#include "interrupt_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdio>

namespace ctl {

namespace {

int pipeEnds[2] = {-1, -1};

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignal(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

void Handle(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

InterruptWatch::InterruptWatch() {
    // O_NONBLOCK lets the read loop in onPipe end once the pipe is empty; a blocking read would
    // hang the Qt thread there.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("tn26ctl: Ctrl-C will end the program at once: pipe");
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptWatch::onPipe);
    for (int signalNumber : kWatched) {
        Handle(signalNumber, OnSignal);
    }
}

InterruptWatch::~InterruptWatch() {
    // The default handling comes back before the pipe is closed, so that OnSignal cannot write to
    // a closed or reused descriptor.
    for (int signalNumber : kWatched) {
        Handle(signalNumber, SIG_DFL);
    }
    if (notifier_ != nullptr) {
        delete notifier_;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        pipeEnds[0] = pipeEnds[1] = -1;
    }
}

const char* InterruptWatch::signalName() const {
    return ::sigabbrev_np(signalNumber_);
}

void InterruptWatch::onPipe() {
    char byte = 0;
    while (::read(pipeEnds[0], &byte, 1) == 1) {
        // Empties the pipe but keeps the first number: SIGINT followed by SIGTERM stays SIGINT.
        if (signalNumber_ == 0) {
            signalNumber_ = byte;
        }
    }
    // The units stop at their next step; should that take too long, a second signal ends it.
    for (int signalNumber : kWatched) {
        Handle(signalNumber, SIG_DFL);
    }
    emit interrupted();
}

}  // namespace ctl
