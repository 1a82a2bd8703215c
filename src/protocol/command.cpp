/*
 * Keeps one constant table of the unit's commands and builds the five-byte frames that carry them.
 * FindCommand looks up a raw code and may find nothing, while InfoOf expects a command that has a
 * row, and FixedFrame takes its parameters from that row. The other functions compare a reply with
 * the acknowledgement bytes and turn a typed address into one byte.
 */
#include "command.h"

#include <algorithm>
#include <cstdlib>

#include "hex_text.h"

namespace protocol {

namespace {

// A new enumerator needs a row here, or InfoOf aborts on it. A row without parameters cannot go
// through FixedFrame.
constexpr CommandInfo kCommands[] = {
    {.code = Command::TimeRowPreview, .name = "TimeRowPreview"},
    {.code = Command::TextPrelude, .name = "TextPrelude"},
    {.code = Command::TextHeader, .name = "TextHeader"},
    {.code = Command::SettingsPrelude,
     .name = "SettingsPrelude",
     .replyBytes = 2,
     .timeoutMs = 550},
    {.code = Command::DiagnosticDump,
     .name = "DiagnosticDump",
     .parameters = FrameParameters{0x20, 0x00, 0x00},
     .replyBytes = 26,
     .timeoutMs = 150},
    {.code = Command::PresetNegative, .name = "PresetNegative", .replyBytes = 2, .timeoutMs = 550},
    {.code = Command::PresetPositive, .name = "PresetPositive", .replyBytes = 2, .timeoutMs = 550},
    {.code = Command::ReadCount,
     .name = "ReadCount",
     .parameters = FrameParameters{0x27, 0x28, 0x29},
     .replyBytes = 5,
     .timeoutMs = 1000},
    {.code = Command::SetAlarm,
     .name = "SetAlarm",
     .parameters = FrameParameters{0x01, 0x02, 0x03},
     .replyBytes = 2,
     .timeoutMs = 550},
    {.code = Command::ReadSettings,
     .name = "ReadSettings",
     .parameters = FrameParameters{0x01, 0x02, 0x03},
     .replyBytes = 25,
     .timeoutMs = 200},
    {.code = Command::DiagnosticQuery,
     .name = "DiagnosticQuery",
     .parameters = FrameParameters{0x27, 0x28, 0x29},
     .replyBytes = 2,
     .timeoutMs = 1000},
};

}  // namespace

std::optional<CommandInfo> FindCommand(std::uint8_t code) {
    for (const CommandInfo& info : kCommands) {
        if (static_cast<std::uint8_t>(info.code) == code) {
            return info;
        }
    }
    return std::nullopt;
}

const CommandInfo& InfoOf(Command code) {
    for (const CommandInfo& info : kCommands) {
        if (info.code == code) {
            return info;
        }
    }
    std::abort();  // every enumerator has its row
}

Frame CommandFrame(std::uint8_t code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    return Frame{kFrameStart, code, p1, p2, p3};
}

Frame CommandFrame(Command code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    return CommandFrame(static_cast<std::uint8_t>(code), p1, p2, p3);
}

Frame FixedFrame(Command code) {
    // value() throws std::bad_optional_access for a row without parameters, such as
    // PresetNegative; ReadCount gives 55 26 27 28 29.
    const FrameParameters& p = InfoOf(code).parameters.value();
    return CommandFrame(code, p[0], p[1], p[2]);
}

bool Acknowledgement(ByteView reply) {
    // The lengths must match too, so a longer reply that merely begins with 4F 4B is not an
    // acknowledgement.
    return std::ranges::equal(reply, kAcknowledgementBytes);
}

std::optional<std::uint8_t> DeviceAddress(std::string_view hexText) {
    if (hexText.empty() || hexText.size() > 2) {
        return std::nullopt;
    }
    // The decoder takes whole pairs only, so a single digit needs a leading zero: "f" becomes "0f"
    // and gives 0x0F.
    const std::string padded =
        hexText.size() == 1 ? "0" + std::string(hexText) : std::string(hexText);
    const Bytes bytes = DecodeHexPairs(padded);
    // Decoding stops at a pair that is not hex, so "g1" leaves no byte and is refused here.
    if (bytes.size() != 1) {
        return std::nullopt;
    }
    return bytes.front();
}

}  // namespace protocol
