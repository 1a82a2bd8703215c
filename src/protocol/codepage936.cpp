/*
 * Walks UTF-16 text one code point at a time and joins the bytes that CodePage936Char gives for
 * each.
 */
#include "codepage936.h"

namespace protocol {

char32_t NextCodePoint(std::u16string_view text, std::size_t& index) {
    const char32_t first = text[index++];
    if (first >= 0xD800 && first <= 0xDBFF && index < text.size() && text[index] >= 0xDC00 &&
        text[index] <= 0xDFFF) {
        const char32_t second = text[index++];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }
    return first;
}

std::string ToCodePage936(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        bytes += CodePage936Char(NextCodePoint(text, i));
    }
    return bytes;
}

}  // namespace protocol
