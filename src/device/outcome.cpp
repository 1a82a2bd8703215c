#include "outcome.h"

#include <algorithm>
#include <cctype>
#include <optional>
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
        case seriallink::kServerClosed:
            return "the serial server closed the connection";
        case seriallink::kNameNotResolved:
            return "the serial server's name could not be resolved within " +
                   std::to_string(seriallink::kServerConnectLimitMs) + " ms";
        default:
            return "port not opened (error " + std::to_string(portError) + ")";
    }
}

// A serial server that cannot serve the port says so in words ("port already in use") where the
// unit's reply was awaited: those words, when what came reads as a line of text.
std::optional<std::string> ServerText(const Outcome& outcome) {
    constexpr std::size_t kShortestText = 8;
    const protocol::Bytes& bytes = outcome.unexpected;
    // A flood of bytes is no message: the text must have come whole, and hold words.
    if (!outcome.serverLine || bytes.size() < kShortestText ||
        static_cast<std::size_t>(outcome.receivedBytes) > bytes.size()) {
        return std::nullopt;
    }
    std::string text;
    bool letter = false;
    bool space = false;
    for (const std::uint8_t byte : bytes) {
        if (byte == '\r' || byte == '\n' || byte == '\t') {
            space = true;
            if (!text.empty() && text.back() != ' ') {
                text += ' ';
            }
        } else if (byte >= 0x20 && byte < 0x7F) {
            letter = letter || std::isalpha(byte);
            space = space || byte == ' ';
            text += static_cast<char>(byte);
        } else {
            return std::nullopt;
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    if (!letter || !space) {
        return std::nullopt;
    }
    return "the serial server answered with text: \"" + text + "\"";
}

}  // namespace

std::string FailureText(const Outcome& outcome) {
    switch (outcome.failure) {
        case Failure::None:
            return {};
        case Failure::PortNotOpened:
            return PortNotOpenedText(outcome.portError);
        case Failure::NoReply:
            if (const std::optional<std::string> text = ServerText(outcome)) {
                return *text;
            }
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
        case Failure::ConnectionClosed:
            if (const std::optional<std::string> text = ServerText(outcome)) {
                return *text + ", then closed the connection";
            }
            return "the serial server closed the connection";
    }
    return {};
}

}  // namespace device
