#include "unit_rig.h"

#include <QEventLoop>
#include <QTimer>

#include "link/port_scan.h"

namespace devicetest {

UnitRig::UnitRig(int count, sim::Fault fault) {
    for (int i = 0; i < count; ++i) {
        sim::VirtualUnit::Options options;
        options.linkPath = dir.filePath(QStringLiteral("tty%1").arg(i + 1)).toStdString();
        options.fault = fault;
        sims_.push_back(std::make_unique<sim::VirtualUnit>(options));
        std::string error;
        if (!sims_.back()->start(&error)) {
            qFatal("the virtual unit did not start: %s", error.c_str());
        }
    }
    for (int i = 0; i < count; ++i) {
        device::UnitOptions options;
        options.settlePause = kSettlePause;
        options.clock = FixedReading;
        units_.push_back(std::make_unique<device::Unit>(table(), options));
        units_.back()->setLine(seriallink::LineOf(table(), i + 1, 9600));
    }
}

UnitRig::~UnitRig() {
    units_.clear();
    for (auto& sim : sims_) {
        sim->stop();
    }
}

seriallink::PortTable UnitRig::table() const {
    QList<seriallink::PortDevice> devices;
    for (std::size_t i = 0; i < sims_.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        devices.append({number, dir.filePath(QStringLiteral("tty%1").arg(number)), QString()});
    }
    return seriallink::PortTable(devices);
}

device::Outcome Await(device::Unit& unit, const std::function<bool(device::Unit&)>& start) {
    device::Outcome outcome;
    outcome.failure = device::Failure::Stopped;
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(&unit, &device::Unit::finished, &loop, [&](const device::Outcome& o) {
            outcome = o;
            loop.quit();
        });
    if (start(unit)) {
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QObject::disconnect(done);
    return outcome;
}

protocol::ClockReading FixedReading() {
    return {2019, 11, 1, 15, 55, 3, 5};
}

}  // namespace devicetest
