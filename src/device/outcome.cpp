#include "outcome.h"

#include <string>

#include "link/comm_errors.h"
#include "link/network_line.h"

namespace device {

namespace {

std::string PortNotOpenedText(int portError) {
    switch (portError) {
        case seriallink::kNoSuchPort:
            return "no such port";
        case seriallink::kPortInUse:
            return "port held by another program";
        case seriallink::kPermissionDenied:
            return "permission refused: join the dialout group and log in again";
        case seriallink::kServerRefused:
            return "the serial server refused the connection";
        case seriallink::kServerUnreachable:
            return "no connection to the serial server within " +
                   std::to_string(seriallink::kServerConnectLimitMs) + " ms";
        case seriallink::kNegotiationFailed:
            return "the serial server did not complete the line settings (RFC 2217)";
        case seriallink::kLineRefused:
            return "the serial server refused the line settings (RFC 2217)";
        default:
            return "port not opened (error " + std::to_string(portError) + ")";
    }
}

}  // namespace

std::string FailureText(const Outcome& outcome) {
    switch (outcome.failure) {
        case Failure::None:
            return {};
        case Failure::PortNotOpened:
            return PortNotOpenedText(outcome.portError);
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
