#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "operations/window_context.h"
#include "protocol/bytes.h"
#include "sim/virtual_unit.h"
#include "ui/form1.h"
#include "ui_Form1.h"

namespace e2e {

struct Message {
    operations::MessageIcon icon;
    QString title;
    QString text;
};

class RecordingSink : public operations::MessageSink {
  public:
    void show(operations::MessageIcon icon, const QString& title, const QString& text) override {
        messages.append({icon, title, text});
    }
    QList<Message> messages;
};

// Friday 1 November 2019, 15:55:03.
class FixedClock : public operations::Clock {
  public:
    protocol::ClockReading now() override { return {2019, 11, 1, 15, 55, 3, 5}; }
};

// The real window in a program directory of its own, its COM1 the virtual unit on a
// pseudo-terminal, its messages recorded, its clock fixed and the write-all pauses short.
class Bench {
  public:
    static constexpr std::chrono::milliseconds kSettlePause{100};
    // How late the unit may see a frame on a busy machine; pauses are checked less this.
    static constexpr std::chrono::milliseconds kLineJitter{20};

    Bench();
    ~Bench();

    Ui::Form1& ui() { return window->ui(); }
    operations::WindowContext& ctx() { return window->context(); }
    bool portOpen() { return window->port().isOpen(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray fileContent(const QString& name) const;  // "<missing>" when there is none
    void writeFile(const QString& name, const QByteArray& content) const;

    // The frames and blocks the unit has received since the window was loaded.
    std::vector<protocol::Bytes> received() const;
    // Waits until the unit has received at least `count` frames and blocks.
    bool waitForReceived(std::size_t count, int timeoutMs = 2000) const;

    // The messages shown so far, and forgets them.
    QList<Message> takeMessages();

    QTemporaryDir dir;
    sim::VirtualUnit unit;
    RecordingSink sink;
    FixedClock clock;
    std::unique_ptr<ui::Form1> window;
};

protocol::Bytes Hex(const char* text);
QString HexOf(const std::vector<protocol::Bytes>& frames);

}  // namespace e2e
