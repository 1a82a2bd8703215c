#include "bench.h"

#include <QFile>
#include <QTest>

#include "protocol/hex_text.h"
#include "support/exchange_wait.h"

namespace e2e {

namespace {

sim::VirtualUnit::Options UnitOptions(const QTemporaryDir& dir) {
    sim::VirtualUnit::Options options;
    options.linkPath = dir.filePath(QStringLiteral("ttyTN26")).toStdString();
    return options;
}

}  // namespace

Bench::Bench(std::chrono::milliseconds closeGrace) : unit(UnitOptions(dir)) {
    std::string error;
    if (!unit.start(&error)) {
        qFatal("the virtual unit did not start: %s", error.c_str());
    }
    writeFile(QStringLiteral("ports.txt"),
              "COM1=" + path(QStringLiteral("ttyTN26")).toUtf8() + "\n");
    writeFile(QStringLiteral("Com.TXT"), "\"COM1\"\r\n");
    ui::Form1Options options;
    options.startupDelay = std::chrono::milliseconds(1);
    options.settlePause = kSettlePause;
    options.closeGrace = closeGrace;
    options.preferencesFile = dir.filePath(QStringLiteral("preferences.ini"));
    window = std::make_unique<ui::Form1>(dir.path(), sink, clock, options);
    if (!testsupport::LoadWindow(*window)) {
        qFatal("the window found no port");
    }
    if (!QTest::qWaitFor([this] { return window->startupDone(); }, 2000)) {
        qFatal("start-up did not end");
    }
    if (window->ui().Combo1->currentText() != QStringLiteral("COM1")) {
        qFatal("the window did not choose COM1");
    }
    unit.clearReceived();
}

Bench::~Bench() {
    window.reset();
    unit.stop();
}

void Bench::press(QAbstractButton* button) {
    button->click();
    testsupport::WaitForExchange(*window);
}

void Bench::pressKey(Qt::Key key) {
    QTest::keyClick(window.get(), key);
    testsupport::WaitForExchange(*window);
}

QByteArray Bench::fileContent(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll();
}

void Bench::writeFile(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

std::vector<protocol::Bytes> Bench::received() const {
    std::vector<protocol::Bytes> frames;
    for (const sim::Received& r : unit.received()) {
        frames.push_back(r.bytes);
    }
    return frames;
}

bool Bench::waitForReceived(std::size_t count, int timeoutMs) const {
    return QTest::qWaitFor([&] { return unit.received().size() >= count; }, timeoutMs);
}

QList<Message> Bench::takeMessages() {
    QList<Message> taken;
    taken.swap(sink.messages);
    return taken;
}

protocol::Bytes Hex(const char* text) {
    std::string digits;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c != ' ') {
            digits += *c;
        }
    }
    return protocol::DecodeHexPairs(digits);
}

// Frames are parted by one space, so a space in an expected string marks where the next frame
// begins.
QString HexOf(const std::vector<protocol::Bytes>& frames) {
    QStringList parts;
    for (const protocol::Bytes& frame : frames) {
        parts << QString::fromStdString(protocol::HexText(frame));
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace e2e
