#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "link/port_monitor.h"
#include "support/window_doubles.h"
#include "ui/messages/message_sink.h"
#include "ui/panels/diagnostics_panel.h"
#include "ui/panels/port_panel.h"
#include "ui/panels/settings_panel.h"
#include "ui/panels/text_panel.h"
#include "ui/window/form1.h"
#include "ui_Form1.h"

class QComboBox;
class QLineEdit;

namespace testsupport {

// The window's buttons by what they do.
enum class Button {
    Save,       // 保存设置
    ReadBack,   // 读取当前连接设备设置
    Preset,     // << 预置测试
    Clear,      // 清零
    ReadCount,  // 获得计数脉冲
    SetAlarm,   // ↓设置
    Query,      // the hidden diagnostic query
    Dump,       // the hidden diagnostic dump
};

// The master end of a pseudo-terminal, held open so that the slave end can be opened as a port.
class Pty {
  public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    const QString& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    QString slavePath_;
};

// The window in a program folder of its own, its messages recorded, its clock fixed, its ports
// pseudo-terminals on the given COM numbers (plus any extra devices) or those of "ports.txt" in
// the folder, nothing else of the system's.
class WindowFixture {
  public:
    WindowFixture();
    virtual ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& content) const;
    QByteArray fileContent(const QString& name) const;  // "<missing>" when there is none
    QStringList files() const;

    // Gives the COM number a pseudo-terminal.
    void addPort(int number);
    // Gives the COM number a device path that does not exist.
    void addMissingPort(int number);

    // Constructs the window without loading it.
    void create(int startupDelayMs = 30);
    // Constructs the window and runs Load(); the start-up tick comes after `startupDelayMs`.
    bool load(int startupDelayMs = 30);
    // Load() and then waits for the tick.
    void start(int startupDelayMs = 30);

    Ui::Form1& ui() { return form->ui(); }

    // The control of a settings field, by the field's key (a key without a field stops the test).
    QComboBox& list(std::string_view key);
    QLineEdit& box(std::string_view key);
    // A list chooses the entry of the value (a row, a column, a switch's or a choice's position);
    // a box takes the number, or the text as it is typed.
    void set(std::string_view key, std::uint32_t value);
    void set(std::string_view key, const QString& text);
    // The value of a list's chosen entry (its low limit less one when none is chosen), or the
    // number a box holds (0 when it holds none).
    std::int64_t value(std::string_view key);
    // The chosen entry's words, or the box's text.
    QString text(std::string_view key);

    QAbstractButton* button(Button which);

    // Clicks the button (or sends the key to the window) and waits until the exchange it started,
    // if any, has ended and its outcome has been shown.
    void press(QAbstractButton* button);
    void press(Button which) { press(button(which)); }
    void pressKey(Qt::Key key);

    // The messages shown so far, and forgets them.
    QList<Message> takeMessages();

    QTemporaryDir dir;
    // The user's preferences, kept apart from the program folder's files.
    QTemporaryDir preferencesDir;
    RecordingSink sink;
    FixedClock clock;
    std::map<int, std::unique_ptr<Pty>> ptys;
    QList<seriallink::PortDevice> devices;
    // The window reads "ports.txt" in its folder and the system's ports, as the program does,
    // instead of being given `devices`.
    bool portsFromFolder = false;
    // News of adapters for the window, played by the test; none: the window follows nothing.
    seriallink::PortMonitor* monitor = nullptr;
    // The fixed pauses of write-all, and how long a close waits for a running exchange.
    std::chrono::milliseconds settlePause{1};
    std::chrono::milliseconds closeGrace{3000};
    std::unique_ptr<ui::Form1> form;
};

QString Repeat(const QString& piece, int times);

}  // namespace testsupport
