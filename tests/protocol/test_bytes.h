/*
 * Turns byte containers and strings into hex text, and text into bytes, for the protocol tests.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/bytes.h"
#include "protocol/hex_text.h"

// Byte sequences compared as hex text, so that a failure shows every byte.
template <typename Container>
requires std::same_as<typename Container::value_type, std::uint8_t> std::string Hex(
    const Container& bytes) {
    return protocol::HexText(protocol::ByteView(bytes.data(), bytes.size()));
}

// A std::string holds char, fails the constraint of the template above and is converted to a view
// for this overload.
inline std::string Hex(std::string_view bytes) {
    return protocol::HexText(
        protocol::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

inline protocol::Bytes BytesOf(std::string_view text) {
    return protocol::Bytes(text.begin(), text.end());
}
