/*
 * Turns the text bytes of a transfer back into UTF-16 in one pass from the front. Line breaks and
 * full-width forms are translated directly, while other bytes gather in a run that is decoded as
 * code page 936 in one piece.
 */
#include "received_text.h"

#include <string_view>

#include "codepage936.h"

namespace protocol {

namespace {

constexpr std::uint8_t kLineBreak = 0x13;
constexpr std::uint8_t kFullWidthRow = 0xA3;

}  // namespace

std::u16string DecodeOverlayText(ByteView bytes) {
    std::u16string text;
    std::string run;  // code page 936 bytes not yet decoded
    // Must run before anything is appended directly to text, or the pending bytes would land after
    // it.
    auto flush = [&] {
        text += FromCodePage936(run);
        run.clear();
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t byte = bytes[i];
        const bool hasNext = i + 1 < bytes.size();
        if (byte == kLineBreak) {
            flush();
            // Pairs are taken from the left, so three 0x13 in a row give "\r\n" and then "\n".
            if (hasNext && bytes[i + 1] == kLineBreak) {
                text += u"\r\n";
                i += 2;
            } else {
                text += u'\n';
                ++i;
            }
        } else if (byte == 0xA1 && hasNext && bytes[i + 1] == 0xA1) {
            flush();
            text += u' ';
            i += 2;
        } else if (byte == kFullWidthRow && hasNext && bytes[i + 1] >= 0xA1 &&
                   bytes[i + 1] <= 0xFE) {
            flush();
            // A3 C1 gives 0x41, "A".
            text += static_cast<char16_t>(bytes[i + 1] - 0x80);
            i += 2;
        } else if (byte >= 0x81 && hasNext) {
            // A lead byte keeps its trail byte, so a trail byte is never read as a lead or 0x13.
            run += static_cast<char>(byte);
            run += static_cast<char>(bytes[i + 1]);
            i += 2;
        } else {
            // A plain single byte, or a lead byte that ends the input without its trail byte.
            run += static_cast<char>(byte);
            ++i;
        }
    }
    flush();
    return text;
}

}  // namespace protocol
