/*
 * Converts between bytes and hexadecimal text, two digits a byte with the high half first. Writing
 * gives upper case, while reading takes both cases and keeps what it decoded before the first bad
 * pair, so callers judge success by the number of bytes they get.
 */
#include "hex_text.h"

#include <optional>

namespace protocol {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::optional<int> HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

}  // namespace

std::string HexText(ByteView bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 0x0F]);
    }
    return text;
}

Bytes DecodeHexPairs(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    // Written as i + 1 < size, because size - 1 would wrap around for an empty text.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto high = HexDigitValue(text[i]);
        const auto low = HexDigitValue(text[i + 1]);
        if (!high || !low) {
            break;
        }
        bytes.push_back(static_cast<std::uint8_t>(*high * 16 + *low));
    }
    return bytes;
}

}  // namespace protocol
