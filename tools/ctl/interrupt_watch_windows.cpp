// Ctrl+C, Ctrl+Break and the console's closing through the console's control handler. The system
// calls the handler on a thread of its own, which hands the news to the Qt thread.
#include <windows.h>

#include <QMetaObject>
#include <atomic>
#include <csignal>

#include "interrupt_watch.h"

namespace ctl {

struct InterruptNews {
    static void deliver(InterruptWatch* watch) {
        QMetaObject::invokeMethod(
            watch, [watch] { watch->onPipe(); }, Qt::QueuedConnection);
    }
};

namespace {

std::atomic<InterruptWatch*> watching{nullptr};
std::atomic<int> caught{0};

// The signal number the Linux build reports for the same event, so the exit status is the same.
int SignalNumber(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return SIGINT;
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            return SIGTERM;
        default:
            return 0;
    }
}

BOOL WINAPI OnControl(DWORD event) {
    const int signalNumber = SignalNumber(event);
    InterruptWatch* watch = watching.load();
    if (signalNumber == 0 || watch == nullptr) {
        return FALSE;
    }
    // A second event ends the program at once, as the system's default does.
    int none = 0;
    if (!caught.compare_exchange_strong(none, signalNumber)) {
        return FALSE;
    }
    InterruptNews::deliver(watch);
    return TRUE;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    caught = 0;
    watching = this;
    SetConsoleCtrlHandler(OnControl, TRUE);
}

InterruptWatch::~InterruptWatch() {
    SetConsoleCtrlHandler(OnControl, FALSE);
    watching = nullptr;
}

const char* InterruptWatch::signalName() const {
    return signalNumber_ == SIGINT ? "INT" : "TERM";
}

void InterruptWatch::onPipe() {
    if (signalNumber_ == 0) {
        signalNumber_ = caught.load();
    }
    emit interrupted();
}

}  // namespace ctl
