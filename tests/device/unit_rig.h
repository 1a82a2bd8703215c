#pragma once

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "device/unit.h"
#include "sim/virtual_unit.h"

namespace devicetest {

// Virtual units on pseudo-terminals, COM1..COMn, each with a device unit of its own on its port;
// no window anywhere.
class UnitRig {
  public:
    static constexpr std::chrono::milliseconds kSettlePause{100};

    explicit UnitRig(int count = 1, sim::Fault fault = {});
    ~UnitRig();

    sim::VirtualUnit& sim(int index = 0) { return *sims_[static_cast<std::size_t>(index)]; }
    device::Unit& unit(int index = 0) { return *units_[static_cast<std::size_t>(index)]; }
    seriallink::PortTable table() const;

    QTemporaryDir dir;

  private:
    std::vector<std::unique_ptr<sim::VirtualUnit>> sims_;
    std::vector<std::unique_ptr<device::Unit>> units_;
};

// Starts an exchange with `start` and waits for its outcome.
device::Outcome Await(device::Unit& unit, const std::function<bool(device::Unit&)>& start);

// The clock the tests stamp settings with: Friday 1 November 2019, 15:55:03.
protocol::ClockReading FixedReading();

}  // namespace devicetest
