/*
 * Turns the mouse events of one widget into a single action per click. The filter carries one flag
 * between events: a double-click sets it, the release that follows uses it up, and a fresh press
 * clears it.
 */
#include "click_filter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ui {

namespace {

// Owned by the scope: Qt drops a destroyed filter from the widget's list.
class ClickFilter : public QObject {
  public:
    ClickFilter(QWidget* widget, QObject* scope, std::function<void()> action)
        : QObject(scope), widget_(widget), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                // Drops a flag left by a double-click whose release never arrived, which would
                // otherwise swallow this click.
                releaseEndsDoubleClick_ = false;
                break;
            case QEvent::MouseButtonDblClick:
                // A double-click arrives as press, release, double-click, release: the first
                // release was the click.
                releaseEndsDoubleClick_ = true;
                break;
            case QEvent::MouseButtonRelease:
                // Reads and clears the flag in one step, so just one release is skipped.
                if (std::exchange(releaseEndsDoubleClick_, false)) {
                    break;
                }
                if (IsClick(*static_cast<QMouseEvent*>(event))) {
                    action_();
                }
                break;
            default:
                break;
        }
        // The filter only observes: false lets the widget handle the event as usual.
        return false;
    }

  private:
    // Qt sends the release to the pressed widget even after the pointer has left it, so dragging
    // off the widget cancels the click.
    bool IsClick(const QMouseEvent& mouse) const {
        return mouse.button() == Qt::LeftButton &&
               widget_->rect().contains(mouse.position().toPoint());
    }

    QWidget* widget_;
    std::function<void()> action_;
    bool releaseEndsDoubleClick_ = false;
};

}  // namespace

void OnClick(QWidget* widget, QObject* scope, std::function<void()> action) {
    widget->installEventFilter(new ClickFilter(widget, scope, std::move(action)));
}

}  // namespace ui
