#include "unit.h"

#include <condition_variable>
#include <mutex>
#include <type_traits>

#include "computer_clock.h"
#include "exchanges.h"
#include "job_queue.h"
#include "link/port_scan.h"
#include "link/send_command.h"
#include "link/serial_link.h"
#include "protocol/command.h"
#include "worker_thread.h"

namespace device {

struct Unit::Impl {
    Impl(seriallink::PortTable portTable, UnitOptions unitOptions)
        : table(std::move(portTable)), options(std::move(unitOptions)) {
        if (!options.clock) {
            options.clock = ComputerClock;
        }
    }

    // Runs `call` on the unit's thread and returns its result; the port lives there.
    template <typename Call>
    auto OnThread(Call call) {
        using Result = std::invoke_result_t<Call>;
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
        if constexpr (std::is_void_v<Result>) {
            worker.post([&] {
                call();
                finish();
            });
            wait();
        } else {
            Result result{};
            worker.post([&] {
                result = call();
                finish();
            });
            wait();
            return result;
        }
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

    const seriallink::PortTable table;
    UnitOptions options;
    WorkerThread thread;
    JobQueue worker;                               // lives on `thread`
    JobQueue owner;                                // lives on the owner's thread
    std::unique_ptr<seriallink::SerialLink> link;  // made, used and destroyed on `thread`
    bool busy = false;                             // on the owner's thread only
    bool retired = false;                          // on the owner's thread only
    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool stopRequested = false;
};

Unit::Unit(seriallink::PortTable table, UnitOptions options, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>(std::move(table), std::move(options))) {
    impl_->thread.setObjectName(QStringLiteral("tn26-unit"));
    impl_->worker.moveToThread(&impl_->thread);
    impl_->thread.start();
    // Not waited for: every later use of the port is a job queued behind this one, and many
    // units are made one after another.
    impl_->worker.post(
        [this] { impl_->link = std::make_unique<seriallink::SerialLink>(impl_->table); });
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

int Unit::setPortNumber(int number) {
    return impl_->OnThread([&] { return impl_->link->setPortNumber(number); });
}

int Unit::portNumber() const {
    return impl_->OnThread([&] { return impl_->link->portNumber(); });
}

int Unit::setSettings(const QString& settingsText) {
    return impl_->OnThread([&] { return impl_->link->setSettings(settingsText); });
}

QString Unit::settings() const {
    return impl_->OnThread([&] { return impl_->link->settings(); });
}

int Unit::OpenPort() {
    return impl_->OnThread([&] { return impl_->link->OpenPort(); });
}

void Unit::ClosePort() {
    impl_->OnThread([&] { impl_->link->ClosePort(); });
}

bool Unit::isOpen() const {
    return impl_->OnThread([&] { return impl_->link->isOpen(); });
}

int Unit::threshold() const {
    return impl_->OnThread([&] { return impl_->link->threshold(); });
}

int Unit::waitingCount() const {
    return impl_->OnThread([&] { return impl_->link->waitingCount(); });
}

QList<int> Unit::ScanPorts() {
    return impl_->OnThread([&] { return seriallink::ScanPorts(*impl_->link); });
}

protocol::Bytes Unit::replyBuffer() const {
    return impl_->OnThread([&] { return impl_->link->ReplyBuffer(); });
}

void Unit::setReplyBuffer(const protocol::Bytes& bytes) {
    impl_->OnThread([&] { impl_->link->ReplyBuffer() = bytes; });
}

void Unit::PreviewTimeRow(std::uint8_t rowIndex, std::uint8_t address) {
    impl_->OnThread([&] {
        seriallink::SendCommand(*impl_->link,
                                static_cast<std::uint8_t>(protocol::Command::TimeRowPreview),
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

// Starts `run` on the unit's thread unless an exchange is running; its outcome comes back as
// `finished` on the owner's thread.
bool Unit::Start(Exchange exchange, std::function<Outcome(ExchangeContext&)> run) {
    Unit& unit = *this;
    Impl& impl = *impl_;
    if (impl.busy || impl.retired) {
        return false;
    }
    impl.busy = true;
    {
        const std::lock_guard lock(impl.stopMutex);
        impl.stopRequested = false;
    }
    emit started(exchange);
    impl.worker.post([&unit, &impl, run] {
        ExchangeContext ctx{
            .link = *impl.link,
            .pause = [&impl](std::chrono::milliseconds length) { return impl.Pause(length); },
            .stopped = [&impl] { return impl.Stopped(); },
            .clock = impl.options.clock,
            .settlePause = impl.options.settlePause,
            .replyOverallFactor = impl.options.replyOverallFactor,
            .discardOnOpen = impl.options.discardOnOpen,
        };
        const Outcome outcome = run(ctx);
        impl.owner.post([&unit, &impl, outcome] {
            impl.busy = false;
            emit unit.finished(outcome);
        });
    });
    return true;
}

bool Unit::WriteAll(const protocol::SettingsModel& model) {
    return Start(Exchange::WriteAll,
                 [model](ExchangeContext& ctx) { return RunWriteAll(ctx, model); });
}

bool Unit::ReadBack() {
    return Start(Exchange::ReadBack, RunReadBack);
}

bool Unit::ReadCount() {
    return Start(Exchange::ReadCount, RunReadCount);
}

bool Unit::Preset(bool negative, std::uint32_t magnitude) {
    return Start(Exchange::Preset, [negative, magnitude](ExchangeContext& ctx) {
        return RunPreset(ctx, negative, magnitude);
    });
}

bool Unit::Clear() {
    return Start(Exchange::Clear, RunClear);
}

bool Unit::SetAlarm(std::uint32_t value) {
    return Start(Exchange::SetAlarm,
                 [value](ExchangeContext& ctx) { return RunSetAlarm(ctx, value); });
}

bool Unit::DiagnosticQuery() {
    return Start(Exchange::DiagnosticQuery, RunDiagnosticQuery);
}

bool Unit::DiagnosticDump() {
    return Start(Exchange::DiagnosticDump, RunDiagnosticDump);
}

}  // namespace device
