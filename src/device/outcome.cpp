#include "outcome.h"

#include <string>

namespace device {

std::string FailureText(const Outcome& outcome) {
    switch (outcome.failure) {
        case Failure::None:
            return {};
        case Failure::PortNotOpened:
            return "port not opened (error " + std::to_string(outcome.portError) + ")";
        case Failure::NoReply:
            return "no reply within " + std::to_string(outcome.timeoutMs) + " ms";
        case Failure::WrongReply:
            return "wrong reply " + outcome.replyHex;
        case Failure::BadCrc:
            return "settings reply with a bad CRC";
        case Failure::Stopped:
            return "stopped before the exchange ended";
    }
    return {};
}

}  // namespace device
