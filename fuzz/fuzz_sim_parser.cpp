// Any byte stream arriving at the virtual unit, fed in pieces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/virtual_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::FrameParser parser;
    sim::UnitState state;
    std::vector<sim::Received> log;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t piece = 1 + data[at] % 16;
        const std::size_t n = piece < size - at ? piece : size - at;
        parser.feed(protocol::ByteView(data + at, n), state, log);
        at += n;
    }
    return 0;
}
