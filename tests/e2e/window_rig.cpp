/*
 * Builds the stage for the end-to-end tests: a virtual unit on a pseudo-terminal, files that map
 * COM1 to it, and a window started with that port chosen. The constructor ends by emptying the
 * unit's log, so tests count frames from zero.
 */
#include "window_rig.h"

#include <QTest>

#include "protocol/hex_text.h"

namespace e2e {

namespace {

sim::VirtualUnit::Options UnitOptions(const QTemporaryDir& dir, int baud) {
    sim::VirtualUnit::Options options;
    options.linkPath = dir.filePath(QStringLiteral("ttyTN26")).toStdString();
    options.baud = baud;
    return options;
}

}  // namespace

// The base class, and with it `dir`, is constructed before `unit`, so the folder's path can
// already be used here.
WindowRig::WindowRig(std::chrono::milliseconds closeGrace, int unitBaud)
    : unit(UnitOptions(dir, unitBaud)) {
    std::string error;
    if (!unit.start(&error)) {
        qFatal("the virtual unit did not start: %s", error.c_str());
    }
    // Both files must be in place before start() brings up the window, which has to come up with
    // COM1 chosen.
    writeFile(QStringLiteral("ports.txt"),
              "COM1=" + path(QStringLiteral("ttyTN26")).toUtf8() + "\n");
    writeFile(QStringLiteral("Com.TXT"), "\"COM1\"\r\n");
    portsFromFolder = true;
    settlePause = kSettlePause;
    this->closeGrace = closeGrace;
    start(1);
    if (ui().Combo1->currentText() != QStringLiteral("COM1")) {
        qFatal("the window did not choose COM1");
    }
    unit.clearReceived();
}

WindowRig::~WindowRig() {
    // Members of this class are destroyed before those of the base, so without this reset the
    // window would outlive its unit.
    form.reset();
    unit.stop();
}

std::vector<protocol::Bytes> WindowRig::received() const {
    std::vector<protocol::Bytes> frames;
    for (const sim::Received& r : unit.received()) {
        frames.push_back(r.bytes);
    }
    return frames;
}

bool WindowRig::waitForReceived(std::size_t count, int timeoutMs) const {
    return QTest::qWaitFor([&] { return unit.received().size() >= count; }, timeoutMs);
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

QString HexOf(const std::vector<protocol::Bytes>& frames) {
    QStringList parts;
    for (const protocol::Bytes& frame : frames) {
        parts << QString::fromStdString(protocol::HexText(frame));
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace e2e
