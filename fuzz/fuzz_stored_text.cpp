// "end.txt" bytes of any content, decoded from code page 936 and written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/stored_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = protocol::DecodeStoredText(bytes);
    const std::u16string again = protocol::DecodeStoredText(protocol::EncodeStoredText(text));
    if (!text.empty() && text.back() == u'\r') {
        std::abort();
    }
    (void)again;
    return 0;
}
