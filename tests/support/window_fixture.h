#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>

#include "link/port_monitor.h"
#include "support/window_doubles.h"
#include "ui/messages/message_sink.h"
#include "ui/panels/diagnostics_panel.h"
#include "ui/panels/port_panel.h"
#include "ui/panels/settings_panel.h"
#include "ui/panels/text_panel.h"
#include "ui/window/form1.h"
#include "ui_Form1.h"

namespace testsupport {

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

    // Clicks the button (or sends the key to the window) and waits until the exchange it started,
    // if any, has ended and its outcome has been shown.
    void press(QAbstractButton* button);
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
