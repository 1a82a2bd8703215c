#include "overlay_text.h"

#include "codepage936.h"
#include "command.h"

namespace protocol {

namespace {

constexpr std::uint8_t kFullWidthSpace[] = {0xA1, 0xA1};
constexpr std::uint8_t kLineBreak = 0x13;

// The codes of one character, added to `bytes`. One-byte codes without a full-width form (control
// codes other than CR and LF, such as the tab, and single bytes above 0x7F) become the full-width
// space, so that every character still gives two bytes and a line-break character one.
void EncodeCharacter(char32_t codePoint, Bytes& bytes) {
    const std::string code = CodePage936Char(codePoint);
    if (code.size() == 2) {
        bytes.insert(bytes.end(), code.begin(), code.end());
        return;
    }
    const auto v = static_cast<std::uint8_t>(code.empty() ? 0 : code.front());
    if (v == 0x0A || v == 0x0D) {
        bytes.push_back(kLineBreak);
    } else if (v >= 0x11 && v <= 0x7F && v != 0x20) {
        bytes.insert(bytes.end(), {0xA3, static_cast<std::uint8_t>(v + 0x80)});
    } else {
        bytes.insert(bytes.end(), std::begin(kFullWidthSpace), std::end(kFullWidthSpace));
    }
}

}  // namespace

Bytes EncodeOverlayText(std::u16string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        EncodeCharacter(NextCodePoint(text, i), bytes);
    }
    bytes.resize(bytes.size() - bytes.size() % 2);
    return bytes;
}

std::vector<ReplacedCharacter> ReplacedCharacters(std::u16string_view text) {
    std::vector<ReplacedCharacter> replaced;
    int line = 1;
    int column = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t codePoint = NextCodePoint(text, i);
        if (codePoint == U'\n') {
            ++line;
            column = 0;
            continue;
        }
        ++column;
        if (codePoint == U'\r') {
            continue;
        }
        // The code page's own stand-in, or a single byte the unit has no full-width form for.
        const std::string code = CodePage936Char(codePoint);
        const bool stoodIn = code == "?" && codePoint != U'?';
        const bool singleHigh = code.size() == 1 && static_cast<std::uint8_t>(code[0]) > 0x7F;
        if (stoodIn || singleHigh) {
            replaced.push_back({codePoint, line, column});
        }
    }
    return replaced;
}

Bytes TextTransferBytes(std::uint8_t code, std::uint8_t row, std::uint8_t column,
                        std::uint8_t address, std::u16string_view text) {
    const Bytes textBytes = EncodeOverlayText(text);
    Bytes bytes;
    bytes.reserve(textBytes.size() + 7);
    for (std::uint8_t headerByte :
         {kFrameStart, code, static_cast<std::uint8_t>(textBytes.size() + 2), column, address}) {
        bytes.push_back(headerByte);
    }
    for (std::uint8_t textByte : textBytes) {
        bytes.push_back(textByte);
    }
    bytes.push_back(row);
    bytes.push_back(column);
    return bytes;
}

}  // namespace protocol
