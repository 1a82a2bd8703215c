#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace protocol {

// One character (a Unicode code point) in code page 936: one or two bytes. A character the code
// page cannot represent gives "?", as the platform converter on the old system did.
std::string CodePage936Char(char32_t codePoint);

// The character at index (a surrogate pair is one character, a lone surrogate stays itself);
// index moves past it. index must be below the text's size.
char32_t NextCodePoint(std::u16string_view text, std::size_t& index);

// Whole texts between UTF-16 and code page 936. Unrepresentable characters become "?"; bytes that
// are not valid code page 936 become U+FFFD. Never fails.
std::string ToCodePage936(std::u16string_view text);
std::u16string FromCodePage936(std::string_view bytes);

}  // namespace protocol
