#include "serial_link.h"

#include <utility>

#include "comm_errors.h"
#include "network_line.h"
#include "serial_device.h"

namespace seriallink {

namespace {

// The transport for a device name: a serial server for a network port name, else the device.
std::unique_ptr<Transport> TransportFor(const QString& deviceName) {
    if (const std::optional<NetworkPort> server = ParseNetworkPort(deviceName)) {
        return std::make_unique<NetworkLine>(*server);
    }
    return std::make_unique<SerialDevice>(deviceName);
}

}  // namespace

struct SerialLink::State {
    std::unique_ptr<Transport> line;  // while open
    LineSettings openLine;            // the line the port is open on
    bool drainsArrivals = true;
    // Set while this code itself reads the port: Qt then emits readyRead synchronously, and the
    // drain must not take those bytes there (a reply may be awaited); it is queued instead.
    bool readingInPlace = false;
    bool drainQueued = false;
    bool queuedLineError = false;
    // The input overflowed since the last frame was sent: whatever is waiting is what is left of
    // the chatter, not an answer to the next frame.
    bool overrun = false;
};

namespace {

class InPlaceRead {
  public:
    explicit InPlaceRead(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~InPlaceRead() { flag_ = previous_; }
    InPlaceRead(const InPlaceRead&) = delete;
    InPlaceRead& operator=(const InPlaceRead&) = delete;

  private:
    bool& flag_;
    bool previous_;
};

// Takes in whatever the line holds, without blocking.
void PullWaitingInput(Transport* line, bool& readingInPlace) {
    if (line == nullptr) {
        return;
    }
    InPlaceRead guard(readingInPlace);
    line->pullInput();
}

}  // namespace

SerialLink::SerialLink(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {}

SerialLink::~SerialLink() {
    ClosePort();
}

int SerialLink::OpenPort(const LineSettings& line, std::function<bool()> stopped) {
    if (isOpen() && state_->openLine == line) {
        return 0;
    }
    ClosePort();
    if (line.devicePath.isEmpty()) {
        return kNoSuchPort;
    }
    std::unique_ptr<Transport> transport = TransportFor(line.devicePath);
    // A full input holds back whatever else the line sends. That is an overrun, a line error,
    // which drains in any case.
    transport->setNewsHandler([this](bool lineError) {
        if (lineError) {
            onPortEvent(true);
            return;
        }
        const bool overrun = bufferedCount() >= kInputLimit;
        state_->overrun = state_->overrun || overrun;
        onPortEvent(overrun);
    });
    transport->setStopCheck(std::move(stopped));
    const int errorNumber = transport->open(line.baudRate);
    if (errorNumber != 0) {
        return errorNumber;
    }
    state_->line = std::move(transport);
    state_->openLine = line;
    return 0;
}

void SerialLink::ClosePort() {
    if (!isOpen()) {
        return;
    }
    state_->line->close();
    state_->line.reset();
    state_->overrun = false;
}

const LineSettings& SerialLink::openLine() const {
    return state_->openLine;
}

bool SerialLink::isOpen() const {
    return state_->line != nullptr;
}

int SerialLink::waitingCount() const {
    PullWaitingInput(state_->line.get(), state_->readingInPlace);
    return bufferedCount();
}

void SerialLink::discardInput() {
    if (!isOpen()) {
        return;
    }
    // Taking the bytes in and dropping them costs less than a flush of the line discipline.
    PullWaitingInput(state_->line.get(), state_->readingInPlace);
    // Read rather than skipped: reading is what lets a full input take in the line again.
    state_->line->readAll();
}

int SerialLink::bufferedCount() const {
    return isOpen() ? static_cast<int>(state_->line->bytesAvailable()) : 0;
}

protocol::Bytes SerialLink::takeBuffered() {
    const QByteArray data = isOpen() ? state_->line->readAll() : QByteArray();
    return protocol::Bytes(data.begin(), data.end());
}

protocol::Bytes SerialLink::readAll() {
    PullWaitingInput(state_->line.get(), state_->readingInPlace);
    return takeBuffered();
}

bool SerialLink::write(protocol::ByteView bytes) {
    if (!isOpen()) {
        return false;
    }
    // After an overrun, the drain it calls for may have run before the chatter ended; it is done
    // at the latest now, so that no leftover counts toward the answer to this frame.
    if (std::exchange(state_->overrun, false)) {
        discardInput();
    }
    return state_->line->write(bytes);
}

void SerialLink::setDrainsArrivals(bool drains) {
    state_->drainsArrivals = drains;
}

bool SerialLink::drainsArrivals() const {
    return state_->drainsArrivals;
}

bool SerialLink::waitForInput(int timeoutMs) {
    if (!isOpen()) {
        return false;
    }
    InPlaceRead guard(state_->readingInPlace);
    return state_->line->waitForInput(timeoutMs);
}

bool SerialLink::hungUp() const {
    return isOpen() && state_->line->hungUp();
}

protocol::Bytes SerialLink::firstInput() const {
    const QByteArray first = isOpen() ? state_->line->firstInput() : QByteArray();
    return protocol::Bytes(first.begin(), first.end());
}

void SerialLink::onPortEvent(bool lineError) {
    State& state = *state_;
    // Received data drains only while arrivals are drained; a line error drains in any case.
    if (!lineError && !state.drainsArrivals) {
        return;
    }
    if (!state.readingInPlace) {
        drain();
        return;
    }
    // Bytes this code moved in itself still announce themselves, but only once the unit's thread
    // processes events again, never inside the read or the reply wait that moved them.
    state.queuedLineError = state.queuedLineError || lineError;
    if (state.drainQueued) {
        return;
    }
    state.drainQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            State& queued = *state_;
            const bool drainNow = queued.queuedLineError || queued.drainsArrivals;
            queued.drainQueued = false;
            queued.queuedLineError = false;
            if (drainNow) {
                drain();
            }
        },
        Qt::QueuedConnection);
}

void SerialLink::drain() {
    if (waitingCount() > 0) {
        readAll();
    }
}

}  // namespace seriallink
