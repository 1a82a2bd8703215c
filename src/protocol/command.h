#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "bytes.h"

namespace protocol {

constexpr std::uint8_t kFrameStart = 0x55;

// Command codes of the unit.
enum class Command : std::uint8_t {
    TimeRowPreview = 0x03,
    TextPrelude = 0x12,
    TextHeader = 0x13,
    SettingsPrelude = 0x17,
    DiagnosticDump = 0x20,
    PresetNegative = 0x24,
    PresetPositive = 0x25,
    ReadCount = 0x26,
    SetAlarm = 0x27,
    ReadSettings = 0xA8,
    DiagnosticQuery = 0xFD,
};

using FrameParameters = std::array<std::uint8_t, 3>;

// A command as the line carries it: the frame's three parameters when they never change, and
// what the unit answers, reply length in bytes (0: none) and the wait for it.
struct CommandInfo {
    Command code;
    std::string_view name;
    std::optional<FrameParameters> parameters = std::nullopt;  // none: the exchange gives them
    int replyBytes = 0;
    int timeoutMs = 0;
};

// One row per command; nullopt for a code the unit does not know.
std::optional<CommandInfo> FindCommand(std::uint8_t code);
// The row of a known command.
const CommandInfo& InfoOf(Command code);

using Frame = std::array<std::uint8_t, 5>;

Frame CommandFrame(std::uint8_t code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);
Frame CommandFrame(Command code, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);

// The frame of a command whose parameters never change.
Frame FixedFrame(Command code);

// True only for the exact reply 4F 4B.
bool Acknowledgement(ByteView reply);
constexpr std::array<std::uint8_t, 2> kAcknowledgementBytes{0x4F, 0x4B};
// "NK": the unit refuses the command.
constexpr std::array<std::uint8_t, 2> kRefusalBytes{0x4E, 0x4B};

// The unit address typed in hexadecimal ("ff" -> 0xFF); nullopt unless 1 or 2 hex digits.
std::optional<std::uint8_t> DeviceAddress(std::string_view hexText);

}  // namespace protocol
