#pragma once

#include <string>
#include <string_view>

namespace protocol {

// The explanatory text as stored between runs: code page 936, lines separated by CR LF.
std::string EncodeStoredText(std::u16string_view crlfText);

// The stored bytes back into the editor's text: lines end at CR LF or at a CR alone, are joined
// with CR LF, and a trailing line end is dropped.
std::u16string DecodeStoredText(std::string_view bytes);

}  // namespace protocol
