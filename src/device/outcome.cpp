#include "outcome.h"

#include <algorithm>
#include <string>

#include "link/comm_errors.h"
#include "link/network_line.h"
#include "protocol/command.h"
#include "protocol/hex_text.h"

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
            if (outcome.receivedBytes > 0) {
                return "the unit answered " + std::to_string(outcome.receivedBytes) +
                       (outcome.receivedBytes == 1 ? " byte" : " bytes") + ", expected " +
                       std::to_string(outcome.replyBytes);
            }
            return "no reply within " + std::to_string(outcome.timeoutMs) + " ms";
        case Failure::WrongReply:
            if (outcome.reply &&
                std::equal(outcome.reply->begin(), outcome.reply->end(),
                           protocol::kRefusalBytes.begin(), protocol::kRefusalBytes.end())) {
                return "the unit refused (NK)";
            }
            return "wrong reply " + protocol::HexText(outcome.reply.value_or(protocol::Bytes{}));
        case Failure::BadCrc:
            return "settings reply with a bad CRC";
        case Failure::Stopped:
            return "stopped before the exchange ended";
        case Failure::StillTalking:
            return "the unit does not stop talking";
    }
    return {};
}

}  // namespace device
