/*
 * Converts the explanatory text to and from code page 936; only decoding tidies line ends, so
 * encoding expects CR LF already.
 */
#include "stored_text.h"

#include "codepage936.h"

namespace protocol {

std::string EncodeStoredText(std::u16string_view crlfText) {
    return ToCodePage936(crlfText);
}

std::u16string DecodeStoredText(std::string_view bytes) {
    const std::u16string decoded = FromCodePage936(bytes);
    std::u16string text;
    text.reserve(decoded.size());
    std::u16string line;
    bool firstLine = true;
    const auto addLine = [&] {
        // A flag, not an empty `text`, marks the first line: "\r\nb" starts with an empty line and
        // must keep its break.
        if (!firstLine) {
            text += u"\r\n";
        }
        text += line;
        line.clear();
        firstLine = false;
    };
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] != u'\r') {
            line.push_back(decoded[i]);
            continue;
        }
        addLine();
        if (i + 1 < decoded.size() && decoded[i + 1] == u'\n') {
            ++i;
        }
    }
    if (!line.empty()) {
        addLine();
    }
    return text;
}

}  // namespace protocol
