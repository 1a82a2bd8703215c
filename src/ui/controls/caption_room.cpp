#include "caption_room.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

// What reads as a space between a caption and the control after it.
constexpr int kGap = 3;

// The caption's ink, in its parent's coordinates.
QRect InkOf(const QLabel& label) {
    const QFontMetrics metrics = label.fontMetrics();
    const QRect laid = metrics.boundingRect(label.contentsRect(),
                                            static_cast<int>(label.alignment()), label.text());
    const QRect ink = metrics.tightBoundingRect(label.text());
    return QRect(label.x() + laid.left() + ink.left(), label.y(), ink.width(), label.height());
}

// What another widget of the same parent takes up on the caption's row: a caption its ink, a
// control all of it.
QRect TakenBy(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text().isEmpty() ? QRect() : InkOf(*label);
    }
    return widget.geometry();
}

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() < b.bottom() && a.bottom() > b.top();
}

}  // namespace

void KeepCaptionsOffTheirNeighbours(QWidget& form) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->parentWidget() == nullptr) {
            continue;
        }
        const QRect ink = InkOf(*label);
        int nextLeft = label->parentWidget()->width();
        int roomLeft = 0;
        for (QWidget* other :
             label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect taken = TakenBy(*other);
            if (other == label || other->isHidden() || taken.isEmpty() ||
                !SameRow(taken, label->geometry())) {
                continue;
            }
            if (!qobject_cast<QLabel*>(other) && taken.left() > label->x()) {
                nextLeft = std::min(nextLeft, taken.left());
            } else if (taken.right() < ink.left()) {
                roomLeft = std::max(roomLeft, taken.right() + 1 + kGap);
            }
        }
        // Too narrow for its text, or reaching the control after it: as wide as its text, and
        // ending a space before that control.
        const int textWidth =
            label->fontMetrics().horizontalAdvance(label->text()) + label->margin() * 2 + 1;
        if (textWidth <= label->width() && ink.right() + 1 + kGap <= nextLeft) {
            continue;
        }
        const int right =
            std::min(label->x() + std::max(textWidth, label->width()), nextLeft - kGap);
        if (right - textWidth >= roomLeft) {
            label->setGeometry(right - textWidth, label->y(), textWidth, label->height());
        }
    }
}

}  // namespace ui
