#include "unit.h"

#include <condition_variable>
#include <mutex>

#include "computer_clock.h"
#include "exchanges.h"
#include "job_queue.h"
#include "link/port_scan.h"
#include "link/send_command.h"
#include "link/serial_link.h"
#include "protocol/command.h"
#include "unit_internals.h"
#include "worker_thread.h"

namespace device {

struct Unit::Impl {
    Impl(seriallink::PortTable portTable, UnitOptions unitOptions)
        : table(std::move(portTable)), options(std::move(unitOptions)) {
        if (!options.clock) {
            options.clock = ComputerClock;
        }
    }

    // Runs `call` on the unit's thread and waits for it; the port lives there.
    void OnThread(const std::function<void()>& call) {
        std::mutex doneMutex;
        std::condition_variable doneWake;
        bool done = false;
        // Told under the lock: the waiter destroys the condition as soon as it sees `done`.
        auto finish = [&] {
            const std::lock_guard lock(doneMutex);
            done = true;
            doneWake.notify_one();
        };
        auto wait = [&] {
            std::unique_lock lock(doneMutex);
            doneWake.wait(lock, [&] { return done; });
        };
        worker.post([&] {
            call();
            finish();
        });
        wait();
    }

    // The pause of write-all; cut short by stop().
    bool Pause(std::chrono::milliseconds length) {
        std::unique_lock lock(stopMutex);
        return !stopWake.wait_for(lock, length, [this] { return stopRequested; });
    }

    bool Stopped() {
        const std::lock_guard lock(stopMutex);
        return stopRequested;
    }

    bool WaitEnded() {
        const std::lock_guard lock(stopMutex);
        return waitsEnded;
    }

    seriallink::PortTable table;  // on the owner's thread only
    UnitOptions options;
    WorkerThread thread;
    JobQueue worker;                               // lives on `thread`
    JobQueue owner;                                // lives on the owner's thread
    std::unique_ptr<seriallink::SerialLink> link;  // made, used and destroyed on `thread`
    seriallink::LineSettings line;                 // on the owner's thread only
    bool busy = false;                             // on the owner's thread only
    bool retired = false;                          // on the owner's thread only
    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool stopRequested = false;
    bool waitsEnded = false;
};

Unit::Unit(seriallink::PortTable table, UnitOptions options, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>(std::move(table), std::move(options))) {
    impl_->thread.setObjectName(QStringLiteral("tn26-unit"));
    impl_->worker.moveToThread(&impl_->thread);
    impl_->thread.start();
    // Not waited for: every later use of the port is a job queued behind this one, and many
    // units are made one after another.
    impl_->worker.post([this] { impl_->link = std::make_unique<seriallink::SerialLink>(); });
}

Unit::~Unit() {
    retire();
    impl_->thread.awaitEnd();
}

void Unit::retire() {
    stop();
    if (impl_->retired) {
        return;
    }
    impl_->retired = true;
    QThread* owner = thread();
    impl_->worker.post([this, owner] {
        impl_->link.reset();
        // Back to the owner's thread, so that the queue is destroyed where it is owned.
        impl_->worker.moveToThread(owner);
        impl_->thread.quit();
    });
}

const seriallink::PortTable& Unit::portTable() const {
    return impl_->table;
}

void Unit::setPortTable(seriallink::PortTable table) {
    impl_->table = std::move(table);
}

void Unit::setLine(const seriallink::LineSettings& line) {
    impl_->line = line;
}

const seriallink::LineSettings& Unit::line() const {
    return impl_->line;
}

void Unit::post(std::function<void(seriallink::SerialLink&)> job) {
    if (impl_->retired) {
        return;
    }
    impl_->worker.post([this, job = std::move(job)] { job(*impl_->link); });
}

void Unit::closePort(std::function<void()> closed) {
    post([this, closed = std::move(closed)](seriallink::SerialLink& link) {
        link.ClosePort();
        if (closed) {
            impl_->owner.post(closed);
        }
    });
}

void Unit::scanPorts(std::optional<seriallink::LineSettings> thenOpen) {
    const qint32 baudRate = impl_->line.baudRate;
    post([this, baudRate, thenOpen, table = impl_->table](seriallink::SerialLink& link) {
        const QList<int> found = seriallink::ScanPorts(link, table, baudRate);
        std::optional<int> thenOpenError;
        if (thenOpen && !found.isEmpty() && seriallink::IsNetworkLine(*thenOpen)) {
            // Reached when an exchange uses it, as the scan leaves it.
            link.ClosePort();
            thenOpenError = 0;
        } else if (thenOpen && !found.isEmpty()) {
            link.ClosePort();
            thenOpenError = link.OpenPort(*thenOpen);
        }
        impl_->owner.post(
            [this, found, thenOpenError] { emit portsScanned(found, thenOpenError); });
    });
}

void Unit::previewTimeRow(std::uint8_t rowIndex, std::uint8_t address) {
    post([rowIndex, address](seriallink::SerialLink& link) {
        seriallink::SendCommand(link, static_cast<std::uint8_t>(protocol::Command::TimeRowPreview),
                                rowIndex, 0x00, address);
    });
}

bool Unit::busy() const {
    return impl_->busy;
}

void Unit::stop() {
    {
        const std::lock_guard lock(impl_->stopMutex);
        impl_->stopRequested = true;
    }
    impl_->stopWake.notify_all();
}

void Unit::endWaits() {
    const std::lock_guard lock(impl_->stopMutex);
    impl_->waitsEnded = true;
}

// Starts `run` on the unit's thread unless an exchange is running; its outcome comes back as
// `finished` on the owner's thread.
bool Unit::start(Exchange exchange, std::function<Outcome(ExchangeContext&)> run) {
    Unit& unit = *this;
    Impl& impl = *impl_;
    if (impl.busy || impl.retired) {
        return false;
    }
    impl.busy = true;
    {
        const std::lock_guard lock(impl.stopMutex);
        impl.stopRequested = false;
        impl.waitsEnded = false;
    }
    emit started(exchange);
    impl.worker.post([&unit, &impl, run, line = impl.line] {
        ExchangeContext ctx{
            .link = *impl.link,
            .line = line,
            .pause = [&impl](std::chrono::milliseconds length) { return impl.Pause(length); },
            .stopped = [&impl] { return impl.Stopped(); },
            .waitEnded = [&impl] { return impl.WaitEnded(); },
            .clock = impl.options.clock,
            .settlePause = impl.options.settlePause,
            .replyOverallFactor = impl.options.replyOverallFactor,
            .discardOnOpen = impl.options.discardOnOpen,
            .progress =
                [&unit, &impl](const WriteProgress& progress) {
                    impl.owner.post([&unit, progress] { emit unit.writeProgress(progress); });
                },
            .trace = impl.options.trace,
        };
        const Outcome outcome = run(ctx);
        impl.owner.post([&unit, &impl, outcome] {
            impl.busy = false;
            emit unit.finished(outcome);
            // After the handler: whatever it told the user was told with the port still open.
            if (outcome.exchange != Exchange::Open && !impl.busy) {
                unit.closePort();
            }
        });
    });
    return true;
}

bool Unit::open() {
    return start(Exchange::Open, RunOpen);
}

bool Unit::writeAll(const protocol::SettingsModel& model) {
    return start(Exchange::WriteAll,
                 [model](ExchangeContext& ctx) { return RunWriteAll(ctx, model); });
}

bool Unit::ask(Exchange query) {
    return IsQuery(query) &&
           start(query, [query](ExchangeContext& ctx) { return RunQuery(ctx, query); });
}

bool Unit::preset(bool negative, std::uint32_t magnitude) {
    return start(Exchange::Preset, [negative, magnitude](ExchangeContext& ctx) {
        return RunPreset(ctx, negative, magnitude);
    });
}

bool Unit::clear() {
    return start(Exchange::Clear, RunClear);
}

bool Unit::setAlarm(std::uint32_t value) {
    return start(Exchange::SetAlarm,
                 [value](ExchangeContext& ctx) { return RunSetAlarm(ctx, value); });
}

void UnitInternals::OnLink(Unit& unit, const std::function<void(seriallink::SerialLink&)>& call) {
    Unit::Impl& impl = *unit.impl_;
    impl.OnThread([&] { call(*impl.link); });
}

}  // namespace device
