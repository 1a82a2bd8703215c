#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "protocol/bytes.h"
#include "sim/virtual_unit.h"
#include "support/unit_probe.h"
#include "support/window_doubles.h"
#include "ui/diagnostics_panel.h"
#include "ui/form1.h"
#include "ui/message_sink.h"
#include "ui/port_panel.h"
#include "ui/settings_panel.h"
#include "ui/text_panel.h"
#include "ui_Form1.h"

namespace e2e {

using testsupport::FixedClock;
using testsupport::Message;
using testsupport::RecordingSink;

// The real window in a program directory of its own, its COM1 the virtual unit on a
// pseudo-terminal, its messages recorded, its clock fixed and the write-all pauses short.
class Bench {
  public:
    static constexpr std::chrono::milliseconds kSettlePause{100};
    // How late the unit may see a frame on a busy machine; pauses are checked less this.
    static constexpr std::chrono::milliseconds kLineJitter{20};

    // `closeGrace`: how long a close waits for a running exchange before it stops it.
    explicit Bench(std::chrono::milliseconds closeGrace = std::chrono::seconds(3));
    ~Bench();

    Ui::Form1& ui() { return window->ui(); }
    bool portOpen() { return testsupport::PortOpen(window->unit()); }

    // Clicks the button (or sends the key to the window) and waits until the exchange it started,
    // if any, has ended and its outcome has been shown.
    void press(QAbstractButton* button);
    void pressKey(Qt::Key key);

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
