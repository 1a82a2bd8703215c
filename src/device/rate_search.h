#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "device/outcome.h"
#include "device/unit.h"
#include "link/port_table.h"

namespace device {

// The window's eleven baud rates in the order a search tries them: 9600 first, as most units are
// left there, then the others, fastest first.
const std::vector<int>& SearchRates();

// One port to search, on a unit of its own.
struct SearchPort {
    seriallink::PortTable table;
    int number = 1;
    bool serverRate = false;  // a raw tcp:// port: its line runs at the server's rate only
};

// How the search of one port ended.
struct SearchResult {
    bool found = false;
    std::optional<int> baud;             // the rate the unit answered at; none at the server's rate
    std::optional<Outcome> portFailure;  // the port could not be used at all
};

// Looks for a unit on every port at once: the settings read-back, which changes nothing on the
// unit, at each rate of SearchRates until a valid reply. The caller's thread is never blocked.
class RateSearch : public QObject {
    Q_OBJECT
  public:
    // The trace of a port's unit, given the port's index and what tells the rate being tried.
    using TraceOf = std::function<LineTrace(std::size_t port, std::function<int()> rate)>;

    RateSearch(std::vector<SearchPort> ports, UnitOptions options, const TraceOf& trace = {},
               QObject* parent = nullptr);
    ~RateSearch() override;

    void start();
    // Every port's search ends at its next step; a port not searched to its end is not found.
    void stop();
    bool running() const { return running_ > 0; }
    bool stopped() const { return stopped_; }

    const std::vector<SearchResult>& results() const { return results_; }
    // The tries made so far, and how many the search may make at most.
    int tried() const { return tried_; }
    int mostTries() const;

  signals:
    // A try on a port has ended (progress).
    void rateTried(std::size_t port, int baud);
    void finished();

  private:
    bool TryRate(std::size_t port);
    void PortEnded();

    std::vector<SearchPort> ports_;
    std::vector<std::unique_ptr<Unit>> units_;
    std::vector<std::size_t> rateIndex_;
    std::vector<SearchResult> results_;
    std::size_t running_ = 0;
    int tried_ = 0;
    bool stopped_ = false;
};

}  // namespace device
