#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "ui/messages/message_sink.h"

namespace testsupport {

struct Message {
    ui::MessageIcon icon;
    QString title;
    QString text;
};

// Records every message box instead of showing it; onShow runs while the "box" is open.
class RecordingSink : public ui::MessageSink {
  public:
    void show(ui::MessageIcon icon, const QString& title, const QString& text) override {
        messages.append({icon, title, text});
        if (onShow) {
            onShow();
        }
    }
    QList<Message> messages;
    std::function<void()> onShow;
};

// Friday 1 November 2019, 15:55:03.
struct FixedClock {
    protocol::ClockReading operator()() const { return {2019, 11, 1, 15, 55, 3, 5}; }
};

}  // namespace testsupport
