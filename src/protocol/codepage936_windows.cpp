// The code page through the system's own converter.
#include <windows.h>

#include "codepage936.h"

namespace protocol {

namespace {

constexpr UINT kCodePage = 936;
constexpr char16_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// One sequence of one or two bytes into UTF-16; false when the code page has no character there.
bool DecodeSequence(const char* bytes, int size, std::u16string& text) {
    wchar_t units[2];
    const int got = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, size, units, 2);
    if (got <= 0) {
        return false;
    }
    text.append(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(got));
    return true;
}

}  // namespace

std::string CodePage936Char(char32_t codePoint) {
    if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) {
        return "?";
    }
    wchar_t units[2];
    int unitCount = 1;
    if (codePoint >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        unitCount = 2;
    } else {
        units[0] = static_cast<wchar_t>(codePoint);
    }
    // No best fit: a character the code page lacks is "?", not a look-alike.
    char output[8];
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, unitCount, output,
                                         sizeof output, "?", &usedDefault);
    if (size <= 0 || usedDefault) {
        return "?";
    }
    return std::string(output, static_cast<std::size_t>(size));
}

std::u16string FromCodePage936(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (IsLeadByte(lead) && i + 1 < bytes.size() && DecodeSequence(bytes.data() + i, 2, text)) {
            i += 2;
            continue;
        }
        // An invalid or cut-off sequence: one replacement character for its first byte.
        if (IsLeadByte(lead) || !DecodeSequence(bytes.data() + i, 1, text)) {
            text.push_back(kReplacement);
        }
        ++i;
    }
    return text;
}

}  // namespace protocol
