#pragma once

#include <functional>
#include <map>
#include <utility>

#include "device/outcome.h"

namespace ui {

// Who takes the outcome of each exchange: the part of the window that started it. What every
// exchange shares (stopped, the port not opened, the words of success and failure) the window
// tells itself.
class ExchangeOutcomes {
  public:
    // Takes an outcome that was neither stopped nor kept from the port; true when it told the
    // user all there is, false to leave the words of success or failure to the window.
    using Taker = std::function<bool(const device::Outcome&)>;

    void take(device::Exchange exchange, Taker taker) { takers_[exchange] = std::move(taker); }

    // False when no one takes this exchange.
    bool give(const device::Outcome& outcome) const {
        const auto taker = takers_.find(outcome.exchange);
        return taker != takers_.end() && taker->second(outcome);
    }

  private:
    std::map<device::Exchange, Taker> takers_;
};

}  // namespace ui
