// Whatever a user types or pastes into the numeric boxes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool number = protocol::IsDecimalNumber(text);
    if (number != protocol::DecimalValue(text).has_value()) {
        std::abort();
    }
    // The conversions may refuse a decimal number, but none may accept text that is not one.
    if (!number &&
        (protocol::ToInt16(text) || protocol::ToInt32(text) || protocol::ToInt32ViaSingle(text))) {
        std::abort();
    }
    if (const auto v = protocol::ToInt32(text)) {
        const auto block = protocol::AlarmBlock(static_cast<std::uint32_t>(*v));
        // The fourth byte is the sum of the first three modulo 256: 200, 100 and 0 add up to 300
        // and give 44.
        if (block[3] != static_cast<std::uint8_t>(block[0] + block[1] + block[2])) {
            std::abort();
        }
    }
    return 0;
}
