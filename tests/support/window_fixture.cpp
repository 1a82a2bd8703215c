/*
 * Sets up a window on pseudo-terminals in a temporary folder and drives it the way a user would.
 * Ports and files are prepared first, because create() builds the port table from `devices`;
 * load() and start() then go on from there. press() and pressKey() need the window to exist and
 * return once it is no longer busy, so a test can check messages and files straight after.
 */
#include "window_fixture.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>
#include <string>

#include "sim/pseudo_terminal.h"
#include "support/exchange_wait.h"
#include "ui/program/fonts.h"

namespace testsupport {

Pty::Pty() {
    std::string slavePath;
    master_ = sim::OpenPseudoTerminal(slavePath);
    if (master_ < 0) {
        // Thrown from the constructor, so the destructor does not run and never closes a negative
        // descriptor.
        throw std::runtime_error("no pseudo-terminal");
    }
    slavePath_ = QString::fromStdString(slavePath);
}

Pty::~Pty() {
    ::close(master_);
}

WindowFixture::WindowFixture() {
    ui::InstallSongTiSubstitutes();
}

WindowFixture::~WindowFixture() {
    // The window goes first, while the sink, the monitor pointer and the terminals are still
    // there.
    form.reset();
}

void WindowFixture::writeFile(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    // Empty content writes 0 bytes, which passes and leaves an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

QByteArray WindowFixture::fileContent(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll();
}

QStringList WindowFixture::files() const {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

void WindowFixture::addPort(int number) {
    auto pty = std::make_unique<Pty>();
    devices.append({number, pty->slavePath(), QStringLiteral("pseudo-terminal")});
    ptys[number] = std::move(pty);
}

void WindowFixture::addMissingPort(int number) {
    devices.append({number, path(QStringLiteral("no-such-tty%1").arg(number)), {}});
}

void WindowFixture::create(int startupDelayMs) {
    ui::Form1Options options;
    if (!portsFromFolder) {
        options.portTable = seriallink::PortTable(devices);
    }
    options.portMonitor = monitor;
    options.startupDelay = std::chrono::milliseconds(startupDelayMs);
    options.settlePause = settlePause;
    options.closeGrace = closeGrace;
    options.preferencesFile = preferencesDir.filePath(QStringLiteral("preferences.ini"));
    // On a second call the new window is built before the old one is destroyed.
    form = std::make_unique<ui::Form1>(dir.path(), sink, clock, options);
}

bool WindowFixture::load(int startupDelayMs) {
    create(startupDelayMs);
    return LoadWindow(*form);
}

void WindowFixture::start(int startupDelayMs) {
    if (!load(startupDelayMs)) {
        qFatal("the window found no port");
    }
    // The wait runs the event loop, so `startupDelayMs` must stay well below 5000.
    if (!QTest::qWaitFor([this] { return form->startupDone(); }, 5000)) {
        qFatal("start-up did not end");
    }
}

void WindowFixture::press(QAbstractButton* button) {
    button->click();
    WaitForExchange(*form);
}

void WindowFixture::pressKey(Qt::Key key) {
    QTest::keyClick(form.get(), key);
    WaitForExchange(*form);
}

QList<Message> WindowFixture::takeMessages() {
    QList<Message> taken;
    // The swap leaves the sink empty, so the next call returns only newer messages.
    taken.swap(sink.messages);
    return taken;
}

// Repeat("ab", 3) gives "ababab"; zero or fewer times gives an empty text.
QString Repeat(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

}  // namespace testsupport
