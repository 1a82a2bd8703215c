/*
 * Plays the unit's side of the protocol: bytes arrive in pieces of any size, are gathered until a
 * frame and the block that belongs to it are complete, and are then carried out on the unit's
 * state. Each completed command is logged and gives one reply, which may be empty. Bytes that
 * cannot begin a frame are skipped, and an unfinished frame waits for the next call.
 */
#include <algorithm>
#include <chrono>

#include "protocol/hex_text.h"
#include "protocol/numbers.h"
#include "protocol/received_text.h"
#include "virtual_unit.h"

namespace sim {

using protocol::Bytes;
using protocol::ByteView;
using protocol::Command;

namespace {

constexpr std::size_t kFrameBytes = 5;
constexpr std::size_t kAlarmBlockBytes = 4;
constexpr std::size_t kTextTrailerBytes = 2;  // row and column after the text bytes

Bytes AckBytes() {
    return Bytes(protocol::kAcknowledgementBytes.begin(), protocol::kAcknowledgementBytes.end());
}

template <std::size_t N>
Bytes ToBytes(const std::array<std::uint8_t, N>& array) {
    return Bytes(array.begin(), array.end());
}

// Bytes after the frame that belong to it; nullopt while they cannot be known yet.
std::optional<std::size_t> BlockBytes(Command command, ByteView frame) {
    switch (command) {
        case Command::SettingsPrelude:
            return std::tuple_size_v<protocol::SettingsBlockBytes>;
        case Command::SetAlarm:
            return kAlarmBlockBytes;
        case Command::TextHeader:
            // The header's third byte gives the length of the block, row and column included: for
            // 10 bytes of text it is 12.
            return frame[2];
        default:
            return 0;
    }
}

std::uint32_t Value24(std::uint8_t high, std::uint8_t middle, std::uint8_t low) {
    // The high byte comes first: 1, 2, 3 gives 65536 + 512 + 3 = 66051.
    return (std::uint32_t{high} << 16) | (std::uint32_t{middle} << 8) | low;
}

// The 26 bytes of the diagnostic dump: the clock stamp last written, then settings bytes 7 to 25.
Bytes DiagnosticDump(const UnitState& state) {
    const protocol::SettingsBlockBytes block = protocol::SettingsBlock(state.clock, state.settings);
    // The dump is the settings block without its last byte.
    return Bytes(block.begin(), block.end() - 1);
}

Bytes Answer(Command command, ByteView frame, ByteView block, UnitState& state) {
    switch (command) {
        case Command::SettingsPrelude: {
            protocol::SettingsBlockBytes settings{};
            // The sizes agree because feed hands over a block of exactly the length BlockBytes
            // gave for this command.
            std::copy(block.begin(), block.end(), settings.begin());
            std::copy_n(settings.begin(), state.clock.size(), state.clock.begin());
            state.clockSetAt = std::chrono::steady_clock::now();
            state.settings = protocol::ValuesFromBlock(settings);
            // The written row holds from now on, until the next preview.
            state.timeRowPreview = -1;
            state.alarm = state.settings.alarm;
            return AckBytes();
        }
        case Command::PresetPositive:
        case Command::PresetNegative: {
            const std::int64_t magnitude = Value24(frame[2], frame[3], frame[4]);
            state.count = command == Command::PresetNegative ? -magnitude : magnitude;
            return AckBytes();
        }
        case Command::SetAlarm: {
            // The block's fourth byte is checked by building the block anew from the first three.
            // If it differs, nothing is changed and the reply is empty.
            if (protocol::AlarmBlock(Value24(block[0], block[1], block[2]))[3] != block[3]) {
                return {};
            }
            state.alarm = Value24(block[0], block[1], block[2]);
            // The alarm is held in two places; both are set, so that settings read back later show
            // the new value.
            state.settings.alarm = state.alarm;
            return AckBytes();
        }
        case Command::ReadSettings:
            return ToBytes(protocol::EncodeSettingsReply(
                state.settings, {protocol::kFrameStart, frame[1], 0x00}, state.settings.range));
        case Command::ReadCount:
            return ToBytes(protocol::EncodeCountReply(state.count));
        case Command::DiagnosticQuery:
            return Bytes{0x00, 0x01};
        case Command::DiagnosticDump:
            return DiagnosticDump(state);
        case Command::TextPrelude:
            ++state.textPreludes;
            return {};
        case Command::TimeRowPreview:
            state.timeRowPreview = frame[2];
            return {};
        case Command::TextHeader: {
            // Taking off the trailer needs a block of at least two bytes; feed turns away headers
            // that announce fewer.
            const ByteView text = block.first(block.size() - kTextTrailerBytes);
            state.text = protocol::DecodeOverlayText(text);
            state.textHex = protocol::HexText(text);
            state.textRow = block[block.size() - 2];
            state.textColumn = block[block.size() - 1];
            return {};
        }
    }
    return {};
}

}  // namespace

// Sets the values that differ from or matter beyond the defaults of SettingsValues; fields not
// named here keep those defaults.
protocol::SettingsValues FactorySettings() {
    protocol::SettingsValues values;
    values.timeRow = 1;
    values.timeColumn = 1;
    values.pulses = 1000;
    values.circumference = 1000;
    values.timeDisplay = 1;
    values.textDisplay = 1;
    values.valueRow = 2;
    values.valueColumn = 1;
    return values;
}

void FrameParser::reset() {
    // Drops a half-received frame, so that bytes fed later are not joined to it.
    pending_.clear();
}

std::vector<Reply> FrameParser::feed(ByteView bytes, UnitState& state, std::vector<Received>& log) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<Reply> replies;
    std::size_t start = 0;  // first byte of pending_ not yet consumed
    // Each turn skips one byte, consumes a whole command, or leaves the loop to wait for more
    // bytes.
    while (start < pending_.size()) {
        const ByteView rest(pending_.data() + start, pending_.size() - start);
        if (rest[0] != protocol::kFrameStart) {
            ++start;
            continue;
        }
        if (rest.size() < 2) {
            break;
        }
        const auto info = protocol::FindCommand(rest[1]);
        // A text header without room for its row and column cannot be one.
        if (!info || (info->code == Command::TextHeader && rest.size() >= kFrameBytes &&
                      rest[2] < kTextTrailerBytes)) {
            // Only the start byte is given up, not the byte after it, since that one may itself
            // begin a real frame.
            ++start;
            continue;
        }
        // The block's length may stand in the frame itself, so all five bytes must be there before
        // it is asked for.
        if (rest.size() < kFrameBytes) {
            break;
        }
        const ByteView frame = rest.first(kFrameBytes);
        const std::size_t blockSize = *BlockBytes(info->code, frame);
        // Nothing has been consumed yet, so the next call sees this frame again from its start.
        // For a text header with 12 in its third byte that means waiting for 17 bytes.
        if (rest.size() < kFrameBytes + blockSize) {
            break;
        }
        const ByteView block = rest.subspan(kFrameBytes, blockSize);
        const auto now = std::chrono::steady_clock::now();
        // Frame and block are logged as separate entries with the same time; a command without a
        // block makes one entry.
        log.push_back({now, Bytes(frame.begin(), frame.end())});
        if (!block.empty()) {
            log.push_back({now, Bytes(block.begin(), block.end())});
        }
        replies.push_back({info->code, Answer(info->code, frame, block, state)});
        start += kFrameBytes + blockSize;
    }
    // Consumed bytes go in one step after the loop, because the views used inside it point into
    // pending_ and erasing would invalidate them.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
    return replies;
}

}  // namespace sim
