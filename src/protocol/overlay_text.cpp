#include "overlay_text.h"

#include "codepage936.h"
#include "command.h"
#include "hex_text.h"

namespace protocol {

namespace {

constexpr std::string_view kFullWidthSpace = "A1A1";
constexpr std::string_view kLineBreak = "13";

// The hex digits of one character. One-byte codes without a full-width form (control codes other
// than CR and LF, such as the tab, and single bytes above 0x7F) become the full-width space, so
// that every character still gives four digits and a line-break character two.
std::string EncodeCharacter(char32_t codePoint) {
    const std::string code = CodePage936Char(codePoint);
    if (code.size() == 2) {
        return HexText(ByteView(reinterpret_cast<const std::uint8_t*>(code.data()), 2));
    }
    const auto v = static_cast<std::uint8_t>(code.empty() ? 0 : code.front());
    if (v == 0x20) {
        return std::string(kFullWidthSpace);
    }
    if (v == 0x0A || v == 0x0D) {
        return std::string(kLineBreak);
    }
    if (v >= 0x11 && v <= 0x7F) {
        const std::uint8_t fullWidth[] = {0xA3, static_cast<std::uint8_t>(v + 0x80)};
        return HexText(fullWidth);
    }
    return std::string(kFullWidthSpace);
}

}  // namespace

std::string EncodeOverlayText(std::u16string_view text) {
    std::string digits;
    digits.reserve(text.size() * 4);
    for (std::size_t i = 0; i < text.size();) {
        digits += EncodeCharacter(NextCodePoint(text, i));
    }
    digits.resize(digits.size() - digits.size() % 4);
    return digits;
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
    const Bytes textBytes = DecodeHexPairs(EncodeOverlayText(text));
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
