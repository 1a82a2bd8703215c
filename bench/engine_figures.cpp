/*
 * Takes three timing figures in turn, against virtual units started in this process on paths under
 * the work directory, and prints them with their targets. StartUnit supplies the simulated side of
 * a line; RunAll starts operations on the engine's units and runs an event loop until their
 * finished signals have come in. A missed target only changes the printed verdict. False means
 * that the setup failed or that the window's wait gave no sample, and the figures after it are
 * then skipped.
 */
#include "engine_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "device/unit.h"
#include "figures.h"
#include "link/receive_reply.h"
#include "link/serial_link.h"
#include "protocol/numbers.h"
#include "protocol/settings_model.h"
#include "raw_exchange.h"
#include "sim/virtual_unit.h"
#include "ui/window/form1.h"
#include "ui_Form1.h"

namespace {

using figures::Median;
using figures::Milliseconds;
using figures::Verdict;

using Clock = std::chrono::steady_clock;

constexpr int kUnits = 20;
constexpr int kExchanges = 300;
constexpr double kLatencyTargetMs = 50;
constexpr double kOverheadTarget = 1.1;
constexpr double kManyUnitsTarget = 1.1;

// Null when the unit cannot start, with the reason on standard error. The caller owns the unit and
// keeps it for the whole measurement.
std::unique_ptr<sim::VirtualUnit> StartUnit(const std::string& path, sim::Fault fault = {}) {
    sim::VirtualUnit::Options options;
    options.linkPath = path;
    options.fault = fault;
    auto unit = std::make_unique<sim::VirtualUnit>(options);
    std::string error;
    if (!unit->start(&error)) {
        std::fprintf(stderr, "virtual unit: %s\n", error.c_str());
        return nullptr;
    }
    return unit;
}

// Runs `start` on every unit at once and waits until all have finished; the wall time.
template <typename Start>
Clock::duration RunAll(std::vector<std::unique_ptr<device::Unit>>& units, Start start) {
    // `units` must not be empty: the loop ends only when the count of finished signals reaches its
    // size, so with twenty units the twentieth signal quits it.
    QEventLoop loop;
    std::size_t finished = 0;
    std::vector<QMetaObject::Connection> connections;
    for (auto& unit : units) {
        // With the loop as context object the lambda runs on the calling thread even when a unit
        // signals from another one, so `finished` needs no lock.
        connections.push_back(QObject::connect(unit.get(), &device::Unit::finished, &loop, [&] {
            if (++finished == units.size()) {
                loop.quit();
            }
        }));
    }
    const Clock::time_point begin = Clock::now();
    for (auto& unit : units) {
        start(*unit);
    }
    loop.exec();
    const Clock::duration took = Clock::now() - begin;
    // The lambdas refer to locals of this call, while the units live on and are run again by later
    // calls.
    for (const auto& connection : connections) {
        QObject::disconnect(connection);
    }
    return took;
}

// Messages go to standard error: the figure is only good when the count read fails after the
// silent wait.
class MessagesToStandardError : public ui::MessageSink {
  public:
    // Prints instead of opening a dialog, so nothing waits for a click during the measurement.
    void show(ui::MessageIcon, const QString&, const QString& text) override {
        std::fprintf(stderr, "  (the window says: %s)\n", qPrintable(text));
    }
};

// A fixed reading, so that every run sends the same bytes.
struct FixedClock {
    protocol::ClockReading operator()() const { return {2026, 12, 16, 9, 5, 7, 3}; }
};

// The worst delay, while the window waits for a silent unit's count, of an event posted to the
// window's thread and of a repaint of the whole window.
bool WindowAnswerTime(const std::string& dir) {
    const std::string path = dir + "/silent";
    auto unit = StartUnit(path, *sim::Fault::Parse("silent"));
    if (!unit) {
        return false;
    }
    MessagesToStandardError messages;
    FixedClock clock;
    ui::Form1Options options;
    options.portTable =
        seriallink::PortTable({seriallink::PortDevice{1, QString::fromStdString(path), {}}});
    options.startupDelay = std::chrono::milliseconds(1);
    // The stored choice of port, matching the number 1 given in the port table. It has to be
    // written and closed before Load runs.
    QFile chosen(QString::fromStdString(dir + "/Com.TXT"));
    if (!chosen.open(QIODevice::WriteOnly) || chosen.write("\"COM1\"\r\n") < 0) {
        return false;
    }
    chosen.close();
    ui::Form1 window(QString::fromStdString(dir), messages, clock, options);
    bool portFound = false;
    QEventLoop loading;
    // Connected before Load so that the signal cannot be missed; its argument tells whether a port
    // was found, without which there is no wait to measure.
    QObject::connect(&window, &ui::Form1::loaded, &loading, [&](bool found) {
        portFound = found;
        loading.quit();
    });
    window.Load();
    loading.exec();
    if (!portFound) {
        return false;
    }
    window.show();
    double worstEvent = 0;
    double worstRepaint = 0;
    int samples = 0;
    // Starts the count read. The loop below samples for as long as the window reports itself busy,
    // and itself runs the event loop that lets the read finish.
    window.ui().Command4->click();
    while (window.busy()) {
        QElapsedTimer posted;
        posted.start();
        // Negative means the posted event has not been handled yet; a measured delay is zero or
        // more.
        double delay = -1;
        // A zero timer goes through the event queue of the window's thread, so whatever holds that
        // thread up shows in the delay.
        QTimer::singleShot(0, &window,
                           [&] { delay = static_cast<double>(posted.nsecsElapsed()) / 1e6; });
        while (delay < 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QElapsedTimer painting;
        painting.start();
        // repaint() paints before it returns, unlike update(), so the timer around it covers the
        // painting itself.
        window.repaint();
        worstRepaint = std::max(worstRepaint, static_cast<double>(painting.nsecsElapsed()) / 1e6);
        worstEvent = std::max(worstEvent, delay);
        ++samples;
        // Pauses inside an event loop, so the window keeps handling events between samples. At 10
        // ms or more a sample, a wait of 1000 ms gives at most about 100.
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
    std::printf("Window while it waits 1000 ms for a silent unit's count, %d samples\n", samples);
    std::printf("  worst delay of an event to the window  %.2f ms (target <= %.0f ms): %s\n",
                worstEvent, kLatencyTargetMs, Verdict(worstEvent <= kLatencyTargetMs));
    std::printf("  worst repaint of the whole window      %.2f ms\n", worstRepaint);
    // Without a sample the worst values are still their initial zeros, which would pass the target
    // without having measured anything.
    return samples > 0;
}

// The unit closes its port on its own thread once `finished` has been handled, and an open port's
// device is locked: the link's exchange waits, untimed, until the port is free.
void WaitUntilFree(const seriallink::LineSettings& line) {
    // Gives up silently after 1000 tries, about a second or more; the caller's own OpenPort then
    // fails and is counted there.
    for (int tries = 0; tries < 1000; ++tries) {
        seriallink::SerialLink probe;
        if (probe.OpenPort(line) == 0) {
            probe.ClosePort();
            return;
        }
        QThread::msleep(1);
    }
}

// The median ReadCount through the engine (hand-over to the unit's thread and back included)
// next to a raw termios exchange on the same line.
bool ExchangeOverhead(const std::string& dir) {
    const std::string path = dir + "/overhead";
    auto sim = StartUnit(path);
    if (!sim) {
        return false;
    }
    std::vector<std::unique_ptr<device::Unit>> units;
    units.push_back(std::make_unique<device::Unit>(
        seriallink::PortTable({seriallink::PortDevice{1, QString::fromStdString(path), {}}})));
    const seriallink::LineSettings line{QString::fromStdString(path), 9600};
    units[0]->setLine(line);
    seriallink::SerialLink link;
    std::vector<double> engine;
    std::vector<double> direct;
    std::vector<double> raw;
    int failures = 0;
    // Each round goes through the three ways in turn, so a drift in the machine's load spreads
    // over all three lists.
    for (int i = 0; i < kExchanges; ++i) {
        engine.push_back(Milliseconds(
            RunAll(units, [](device::Unit& u) { u.ask(device::Exchange::ReadCount); })));
        WaitUntilFree(line);
        const Clock::time_point onThisThread = Clock::now();
        // A failed open skips the rest of the round, so `direct` and `raw` can end up shorter than
        // `engine`.
        if (link.OpenPort(line) != 0) {
            ++failures;
            continue;
        }
        link.write(protocol::FixedFrame(protocol::Command::ReadCount));
        // An exchange without a whole reply still adds its time to the list, up to the 1000 ms
        // wait; a few of these hardly move a median.
        failures += seriallink::ReceiveReply(link, protocol::kCountReplyBytes, 1000) ? 0 : 1;
        link.ClosePort();
        direct.push_back(Milliseconds(Clock::now() - onThisThread));
        // From here to the end of the round `direct` names the raw port and hides the list of
        // timings, so the link's time has to be stored above.
        RawExchange direct(path);
        const Clock::time_point begin = Clock::now();
        failures += direct.exchange(protocol::FixedFrame(protocol::Command::ReadCount),
                                    protocol::kCountReplyBytes, 1000)
                        ? 0
                        : 1;
        raw.push_back(Milliseconds(Clock::now() - begin));
    }
    // The verdict uses the unrounded ratio: 1.104 prints as 1.10 and still misses the target of
    // 1.1. Failed exchanges are reported below but do not make the function return false.
    const double ratio = Median(engine) / Median(direct);
    std::printf("ReadCount through the engine, %d each, open to close\n", kExchanges);
    std::printf("  engine (open, exchange, close) median %8.1f us\n", Median(engine) * 1000);
    std::printf("  the link on the caller's thread median %8.1f us\n", Median(direct) * 1000);
    std::printf("  raw termios + poll, the same    median %8.1f us\n", Median(raw) * 1000);
    std::printf("  engine / link %.2f (target <= %.1f): %s\n", ratio, kOverheadTarget,
                Verdict(ratio <= kOverheadTarget));
    std::printf("  engine / raw  %.2f (opening a port through Qt costs the most)\n",
                Median(engine) / Median(raw));
    if (failures > 0) {
        std::printf("  %d exchanges got no whole reply\n", failures);
    }
    return true;
}

// Write-all, with the unit's real pauses, to one unit alone and then to twenty at once.
bool ManyUnits(const std::string& dir) {
    // Declared before the engine's units and so destroyed after them: the simulated ends outlast
    // the units that talk to them.
    std::vector<std::unique_ptr<sim::VirtualUnit>> sims;
    QList<seriallink::PortDevice> devices;
    for (int i = 1; i <= kUnits; ++i) {
        const std::string path = dir + "/unit" + std::to_string(i);
        sims.push_back(StartUnit(path));
        if (!sims.back()) {
            return false;
        }
        devices.append({i, QString::fromStdString(path), {}});
    }
    std::vector<std::unique_ptr<device::Unit>> units;
    for (int i = 1; i <= kUnits; ++i) {
        // Each engine unit gets the whole table; the line set next ties it to its own path, unit1
        // to unit20.
        units.push_back(std::make_unique<device::Unit>(seriallink::PortTable(devices)));
        units.back()->setLine({QString::fromStdString(dir + "/unit" + std::to_string(i)), 9600});
    }
    const protocol::SettingsModel model = protocol::DefaultSettingsModel();
    auto write = [&model](device::Unit& u) { u.writeAll(model); };
    // RunAll works on a whole list, so the last unit moves into a list of its own for the run
    // alone, then back, so that the second run has all twenty.
    std::vector<std::unique_ptr<device::Unit>> one;
    one.push_back(std::move(units.back()));
    units.pop_back();
    const double alone = Milliseconds(RunAll(one, write));
    units.push_back(std::move(one.back()));
    const double together = Milliseconds(RunAll(units, write));
    // 4000 ms alone and 4200 ms together give 1.050, within the target; units served one after
    // another would come near 20.
    const double ratio = together / alone;
    std::printf("Write all, real pauses\n");
    std::printf("  one unit alone            %8.0f ms\n", alone);
    std::printf("  %d units at once          %8.0f ms\n", kUnits, together);
    std::printf("  ratio %.3f (target <= %.1f): %s\n", ratio, kManyUnitsTarget,
                Verdict(ratio <= kManyUnitsTarget));
    return true;
}

}  // namespace

bool PrintEngineFigures(const char* workDir) {
    const std::string dir = workDir;
    // The three use different names in the directory (silent, overhead, unit1 and on), so none
    // meets another's link.
    return WindowAnswerTime(dir) && ExchangeOverhead(dir) && ManyUnits(dir);
}
