#include "exchange_life.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "device/unit.h"

namespace ui {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// The window itself, or a dialog of it.
bool OfWindow(const QWidget& widget, const QWidget& window) {
    for (const QWidget* w = widget.window(); w != nullptr;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == &window) {
            return true;
        }
    }
    return false;
}

}  // namespace

ExchangeLife::ExchangeLife(QWidget& window, device::Unit& unit,
                           std::chrono::milliseconds closeGrace)
    : window_(window), unit_(unit) {
    closeGrace_.setSingleShot(true);
    closeGrace_.setInterval(closeGrace);
    connect(&closeGrace_, &QTimer::timeout, this, &ExchangeLife::EndWaits);
    connect(&unit, &device::Unit::started, this, &ExchangeLife::Hold);
}

ExchangeLife::~ExchangeLife() {
    Release();
}

bool ExchangeLife::busy() const {
    return unit_.busy() || showingOutcome_ || stopSearch_;
}

void ExchangeLife::searchStarted(std::function<void()> stop) {
    stopSearch_ = std::move(stop);
    Hold();
}

void ExchangeLife::searchEnded() {
    stopSearch_ = nullptr;
    outcomeArrived();
}

void ExchangeLife::searchShown() {
    outcomeShown();
}

void ExchangeLife::Hold() {
    if (holding_) {
        return;
    }
    holding_ = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void ExchangeLife::Release() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

void ExchangeLife::outcomeArrived() {
    Release();
    showingOutcome_ = true;
}

void ExchangeLife::outcomeShown() {
    showingOutcome_ = false;
    if (unit_.busy() || stopSearch_) {
        return;
    }
    closeGrace_.stop();
    emit ended();
    for (auto actions = std::exchange(waiting_, {}); auto& action : actions) {
        action();
    }
    if (closeRequested_) {
        window_.close();
    }
}

void ExchangeLife::whenIdle(std::function<void()> action) {
    if (busy()) {
        waiting_.push_back(std::move(action));
    } else {
        action();
    }
}

bool ExchangeLife::mayClose() {
    if (!busy()) {
        return true;
    }
    // A second close changes nothing: cutting a write whose unit answers would leave the unit
    // with part of it. The grace, counted from the first, bounds only a wait that never ends.
    if (!closeRequested_) {
        closeRequested_ = true;
        closeGrace_.start();
    }
    // The search only reads: it may be cut at once.
    if (stopSearch_) {
        stopSearch_();
    }
    return false;
}

void ExchangeLife::EndWaits() {
    stopping_ = true;
    unit_.endWaits();
}

bool ExchangeLife::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!IsInput(event->type()) || !widget || !OfWindow(*widget, window_)) {
        return false;
    }
    // A shortcut is matched before its key reaches any widget; the focus taking the key as its own
    // is what keeps the window's actions (F2, Ctrl+O, Ctrl+S) from running, and the key press that
    // follows is then held like any other.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
    }
    return true;
}

}  // namespace ui
