#include "rate_search.h"

#include "link/port_scan.h"

namespace device {

const std::vector<int>& SearchRates() {
    static const std::vector<int> rates{9600, 230400, 115200, 57600, 38400, 19200,
                                        4800, 2400,   1200,   600,   300};
    return rates;
}

RateSearch::RateSearch(std::vector<SearchPort> ports, UnitOptions options, const TraceOf& trace,
                       QObject* parent)
    : QObject(parent),
      ports_(std::move(ports)),
      rateIndex_(ports_.size(), 0),
      results_(ports_.size()) {
    // Every unit's thread is started before any is asked for its port, so that they come up
    // together.
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        if (trace) {
            options.trace = trace(i, [this, i] { return SearchRates()[rateIndex_[i]]; });
        }
        units_.push_back(std::make_unique<Unit>(ports_[i].table, options));
        connect(units_.back().get(), &Unit::finished, this, [this, i](const Outcome& outcome) {
            SearchResult& result = results_[i];
            ++tried_;
            if (outcome.ok()) {
                result.found = true;
                if (!ports_[i].serverRate) {
                    result.baud = SearchRates()[rateIndex_[i]];
                }
                PortEnded();
                return;
            }
            emit rateTried(i, SearchRates()[rateIndex_[i]]);
            // A port that cannot be opened has no rate to try; a raw tcp:// port has only the
            // server's.
            const bool portFailed = outcome.failure == Failure::PortNotOpened ||
                                    outcome.failure == Failure::Stopped ||
                                    outcome.failure == Failure::ConnectionClosed;
            if (portFailed) {
                result.portFailure = outcome;
            }
            if (portFailed || stopped_ || ports_[i].serverRate ||
                ++rateIndex_[i] >= SearchRates().size() || !TryRate(i)) {
                PortEnded();
            }
        });
    }
}

RateSearch::~RateSearch() {
    // All end together; each destructor then only waits for its own thread.
    for (auto& unit : units_) {
        unit->retire();
    }
}

int RateSearch::mostTries() const {
    int most = 0;
    for (const SearchPort& port : ports_) {
        most += port.serverRate ? 1 : static_cast<int>(SearchRates().size());
    }
    return most;
}

bool RateSearch::TryRate(std::size_t port) {
    units_[port]->setLine(seriallink::LineOf(ports_[port].table, ports_[port].number,
                                             SearchRates()[rateIndex_[port]]));
    return units_[port]->ask(Exchange::ReadBack);
}

void RateSearch::PortEnded() {
    if (--running_ == 0) {
        emit finished();
    }
}

void RateSearch::start() {
    running_ = ports_.size();
    // Stopped before it started: nothing is tried.
    if (ports_.empty() || stopped_) {
        running_ = 0;
        emit finished();
        return;
    }
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        if (!TryRate(i)) {
            PortEnded();
        }
    }
}

void RateSearch::stop() {
    stopped_ = true;
    for (auto& unit : units_) {
        unit->stop();
    }
}

}  // namespace device
