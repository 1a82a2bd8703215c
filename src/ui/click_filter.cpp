/*
 * Gives a widget without a click signal an action, through an event filter that waits for the left
 * button's release. The filter is a child of the widget, so the two are destroyed together.
 */
#include "click_filter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ui {

namespace {

class ClickFilter : public QObject {
  public:
    ClickFilter(QWidget* widget, std::function<void()> action)
        : QObject(widget), widget_(widget), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt sends the release to the pressed widget even when the pointer has left it, so the
            // position decides whether it was a click.
            if (mouse->button() == Qt::LeftButton &&
                widget_->rect().contains(mouse->position().toPoint())) {
                action_();
            }
        }
        return false;
    }

  private:
    QWidget* widget_;
    std::function<void()> action_;
};

}  // namespace

void OnClick(QWidget* widget, std::function<void()> action) {
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
}

}  // namespace ui
