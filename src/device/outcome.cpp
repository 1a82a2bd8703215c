#include "outcome.h"

#include <algorithm>
#include <string>

#include "port_errors.h"
#include "protocol/command.h"
#include "protocol/hex_text.h"

namespace device {

namespace {

bool Refusal(const Outcome& outcome) {
    return outcome.reply &&
           std::equal(outcome.reply->begin(), outcome.reply->end(), protocol::kRefusalBytes.begin(),
                      protocol::kRefusalBytes.end());
}

}  // namespace

std::string FailureText(const Outcome& outcome) {
    switch (outcome.failure) {
        case Failure::None:
            return {};
        case Failure::PortNotOpened:
            return PortErrorText(outcome.portError);
        case Failure::NoReply:
            if (outcome.receivedBytes > 0) {
                return "the unit answered " + std::to_string(outcome.receivedBytes) +
                       (outcome.receivedBytes == 1 ? " byte" : " bytes") + ", expected " +
                       std::to_string(outcome.replyBytes);
            }
            return "no reply within " + std::to_string(outcome.timeoutMs) + " ms";
        case Failure::WrongReply:
            if (Refusal(outcome)) {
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

std::string FailureCode(const Outcome& outcome) {
    switch (outcome.failure) {
        case Failure::None:
            return {};
        case Failure::PortNotOpened:
            return PortErrorCode(outcome.portError);
        case Failure::NoReply:
            return outcome.receivedBytes > 0 ? "bad_reply" : "no_reply";
        case Failure::WrongReply:
            return Refusal(outcome) ? "refused" : "bad_reply";
        case Failure::BadCrc:
            return "bad_crc";
        case Failure::Stopped:
            return "interrupted";
        case Failure::StillTalking:
            return "still_talking";
    }
    return {};
}

}  // namespace device
