/*
 * Turns a finished Outcome into words for a person and a short code for scripts. Both switch on
 * `failure` and then look at what came back: Refusal tells a refusal from any other wrong reply,
 * and the count of received bytes tells silence from a reply of the wrong length. Only the words
 * quote a serial server's text, found by ServerText; the code ignores it.
 */
#include "outcome.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "port_errors.h"
#include "protocol/command.h"
#include "protocol/hex_text.h"

namespace device {

namespace {

// The four-iterator std::equal also compares lengths, so a longer reply that merely begins with
// the refusal bytes does not match.
bool Refusal(const Outcome& outcome) {
    return outcome.reply &&
           std::equal(outcome.reply->begin(), outcome.reply->end(), protocol::kRefusalBytes.begin(),
                      protocol::kRefusalBytes.end());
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
        // A run of line ends and tabs adds at most one space, and none at the start: "\r\nport in
        // use\r\n" becomes "port in use" once the trailing space is cut below.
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
            // One byte outside printable ASCII and these separators rules out the whole text.
            return std::nullopt;
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    // A line end counts as a space, so the 9 bytes of "refused\r\n" pass as text while "refused!"
    // alone does not.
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
            return PortErrorText(outcome.portError);
        case Failure::NoReply:
            if (const std::optional<std::string> text = ServerText(outcome)) {
                return *text;
            }
            // Too many bytes land here as well as too few: 1 byte where 5 were due reads "the unit
            // answered 1 byte, expected 5".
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
        case Failure::ConnectionClosed:
            if (const std::optional<std::string> text = ServerText(outcome)) {
                return *text + ", then closed the connection";
            }
            return "the serial server closed the connection";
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
            // A serial server's text counts as received bytes too, so it gives bad_reply.
            return outcome.receivedBytes > 0 ? "bad_reply" : "no_reply";
        case Failure::WrongReply:
            return Refusal(outcome) ? "refused" : "bad_reply";
        case Failure::BadCrc:
            return "bad_crc";
        case Failure::Stopped:
            return "interrupted";
        case Failure::StillTalking:
            return "still_talking";
        case Failure::ConnectionClosed:
            return "closed";
    }
    return {};
}

}  // namespace device
