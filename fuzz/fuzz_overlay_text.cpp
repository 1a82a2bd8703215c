// The explanatory text as any UTF-16 text, lone surrogates included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/overlay_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes give row and column; the text may be empty.
    if (size < 2) {
        return 0;
    }
    const std::uint8_t row = data[0];
    const std::uint8_t column = data[1];
    std::u16string text;
    // Two bytes make one UTF-16 unit, low byte first; an odd byte at the end is left out.
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    if (text.size() > protocol::kOverlayTextLimit) {
        text.resize(protocol::kOverlayTextLimit);
    }
    const protocol::Bytes encoded = protocol::EncodeOverlayText(text);
    if (encoded.size() % 2 != 0) {
        std::abort();
    }
    const auto bytes = protocol::TextTransferBytes(0x13, row, column, 0xFF, text);
    const std::size_t textBytes = encoded.size();
    // With 10 bytes of text the transfer has 17 bytes, and its third byte is 12.
    if (bytes.size() != textBytes + 7 || bytes[2] != static_cast<std::uint8_t>(textBytes + 2)) {
        std::abort();
    }
    return 0;
}
