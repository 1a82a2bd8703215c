/*
 * Swallows input aimed at one window while a hold is on. begin() installs an application-wide
 * event filter and a busy cursor, end() removes both, and holding_ keeps the two balanced when
 * either is called twice.
 */
#include "exchange_hold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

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
            return true;
        default:
            return false;
    }
}

}  // namespace

ExchangeHold::ExchangeHold(QWidget& window) : QObject(&window), window_(window) {}

// The override cursor belongs to the application and would stay busy after this object is gone.
ExchangeHold::~ExchangeHold() {
    end();
}

void ExchangeHold::begin() {
    if (holding_) {
        return;
    }
    // Override cursors stack, so a second push would need a second restore.
    holding_ = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void ExchangeHold::end() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool ExchangeHold::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    // True stops the event. A message box is its own window() and keeps its input; painting is not
    // input and passes.
    return IsInput(event->type()) && widget && widget->window() == &window_;
}

}  // namespace ui
