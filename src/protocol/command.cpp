/*
 * Builds the five-byte frames sent to the unit, tells what reply a command code brings, and parses
 * two small inputs: an acknowledgement and a typed address. The fixed frames pass through the enum
 * overload of CommandFrame, which hands over to the raw-byte one. The only shared state is a
 * constant table, so calls may come in any order.
 */
#include "command.h"

#include <algorithm>

#include "hex_text.h"

namespace protocol {

namespace {

// The size is written out: an extra row does not compile until it is raised, while a removed row
// without lowering it leaves a zeroed entry that FindCommand would match for code 0.
constexpr std::array<CommandInfo, 11> kCommands{{
    {Command::TimeRowPreview, "TimeRowPreview", 0, 0},
    {Command::TextPrelude, "TextPrelude", 0, 0},
    {Command::TextHeader, "TextHeader", 0, 0},
    {Command::SettingsPrelude, "SettingsPrelude", 2, 550},
    {Command::DiagnosticDump, "DiagnosticDump", 26, 150},
    {Command::PresetNegative, "PresetNegative", 2, 550},
    {Command::PresetPositive, "PresetPositive", 2, 550},
    {Command::ReadCount, "ReadCount", 5, 1000},
    {Command::SetAlarm, "SetAlarm", 2, 550},
    {Command::ReadSettings, "ReadSettings", 25, 200},
    {Command::DiagnosticQuery, "DiagnosticQuery", 2, 1000},
}};

}  // namespace

std::optional<CommandInfo> FindCommand(std::uint8_t code) {
    for (const CommandInfo& info : kCommands) {
        if (static_cast<std::uint8_t>(info.code) == code) {
            return info;
        }
    }
    return std::nullopt;
}

Frame CommandFrame(std::uint8_t code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    return Frame{kFrameStart, code, p1, p2, p3};
}

Frame CommandFrame(Command code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    return CommandFrame(static_cast<std::uint8_t>(code), p1, p2, p3);
}

// Gives 55 26 27 28 29.
Frame ReadCountFrame() {
    return CommandFrame(Command::ReadCount, 0x27, 0x28, 0x29);
}

Frame ReadSettingsFrame() {
    return CommandFrame(Command::ReadSettings, 0x01, 0x02, 0x03);
}

Frame DiagnosticQueryFrame() {
    return CommandFrame(Command::DiagnosticQuery, 0x27, 0x28, 0x29);
}

Frame DiagnosticDumpFrame() {
    return CommandFrame(Command::DiagnosticDump, 0x20, 0x00, 0x00);
}

Frame SetAlarmFrame() {
    return CommandFrame(Command::SetAlarm, 0x01, 0x02, 0x03);
}

bool Acknowledgement(ByteView reply) {
    return std::ranges::equal(reply, kAcknowledgementBytes);
}

std::optional<std::uint8_t> DeviceAddress(std::string_view hexText) {
    if (hexText.empty() || hexText.size() > 2) {
        return std::nullopt;
    }
    // DecodeHexPairs ignores an odd last character, so a single digit needs the leading zero: "f"
    // becomes "0f" and gives 0x0F.
    const std::string padded =
        hexText.size() == 1 ? "0" + std::string(hexText) : std::string(hexText);
    const Bytes bytes = DecodeHexPairs(padded);
    // Text such as "g1" stops the decoder at its first pair and leaves no byte.
    if (bytes.size() != 1) {
        return std::nullopt;
    }
    return bytes.front();
}

}  // namespace protocol
