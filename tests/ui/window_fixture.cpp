/*
 * Drives a real ui::Form1 against pseudo-terminals and a temporary folder. Ports are added first
 * and collect in the device list; create() then builds the port table from that list, and start()
 * loads the form and waits for its start-up to end. The form is handed the fixture's own sink,
 * which takeMessages() reads and empties.
 */
#include "window_fixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>

#include "support/exchange_wait.h"
#include "ui/fonts.h"

namespace uitest {

Pty::Pty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname() returns static storage, so the path is copied at once; a second Pty would
    // otherwise overwrite the first one's name.
    slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
}

Pty::~Pty() {
    ::close(master_);
}

Window::Window() {
    ui::InstallSongTiSubstitutes();
}

Window::~Window() {
    // The form goes first, while the folder, sink and clock it was given still exist.
    form.reset();
}

void Window::writeFile(const QString& name, const QByteArray& content) const {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

QByteArray Window::fileContent(const QString& name) const {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // A marker instead of an empty array, so that a test can tell an absent file from an empty
        // one.
        return "<missing>";
    }
    return file.readAll();
}

QStringList Window::files() const {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

void Window::addPort(int number) {
    auto pty = std::make_unique<Pty>();
    devices.append({number, pty->slavePath(), QStringLiteral("pseudo-terminal")});
    // Keeps the master side open for as long as the fixture lives; the path is taken above, before
    // the move empties `pty`.
    ptys[number] = std::move(pty);
}

void Window::addMissingPort(int number) {
    devices.append({number, dir.filePath(QStringLiteral("no-such-tty%1").arg(number)), {}});
}

void Window::create(int startupDelayMs) {
    ui::Form1Options options;
    if (!portsFromFolder) {
        options.portTable = seriallink::PortTable(devices);
    }
    options.portMonitor = monitor;
    options.startupDelay = std::chrono::milliseconds(startupDelayMs);
    options.settlePause = std::chrono::milliseconds(1);
    options.preferencesFile = preferencesDir.filePath(QStringLiteral("preferences.ini"));
    form = std::make_unique<ui::Form1>(dir.path(), sink, clock, options);
}

bool Window::load(int startupDelayMs) {
    create(startupDelayMs);
    return testsupport::LoadWindow(*form);
}

void Window::start() {
    if (!load()) {
        qFatal("the window found no port");
    }
    if (!QTest::qWaitFor([this] { return form->startupDone(); }, 5000)) {
        qFatal("start-up did not end");
    }
}

QList<Message> Window::takeMessages() {
    QList<Message> taken = sink.messages;
    sink.messages.clear();
    return taken;
}

QString Repeat(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

}  // namespace uitest
