// Stored settings text as a hand-edited "cs.txt" may hold it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = protocol::DecodeStoredSettings(text);
    // Two characters make at most one byte, so 5 characters may give no more than 2.
    if (decoded.bytes.size() > size / 2) {
        std::abort();
    }
    // Whatever form the edited text had, values read from it must store as exactly 40 characters.
    if (decoded.values && protocol::StoredSettings(*decoded.values).size() != 40) {
        std::abort();
    }
    return 0;
}
