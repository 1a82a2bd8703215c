/*
 * Reads the name of a fault for the simulated unit: either a plain word, which carries zero
 * milliseconds, or a prefix with a time, as in "delay:250". Anything else gives nullopt.
 */
#include <charconv>
#include <string_view>

#include "virtual_unit.h"

namespace sim {

namespace {

// The whole text must be one number: "12x", an empty text, a negative number and one too large for
// an int are all refused.
std::optional<int> Milliseconds(std::string_view digits) {
    int value = 0;
    const char* end = digits.data() + digits.size();
    auto [last, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || last != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Fault> Fault::Parse(const std::string& text) {
    struct Plain {
        std::string_view name;
        Mode mode;
    };
    static constexpr Plain kPlain[] = {
        {"none", Mode::None},
        {"silent", Mode::Silent},
        {"nak", Mode::Nak},
        {"corrupt-crc", Mode::CorruptCrc},
        {"extra-byte", Mode::ExtraByte},
        {"garbage", Mode::Garbage},
        {"hangup", Mode::Hangup},
    };
    for (const Plain& plain : kPlain) {
        if (text == plain.name) {
            return Fault{plain.mode, 0};
        }
    }
    struct Timed {
        std::string_view prefix;
        Mode mode;
    };
    static constexpr Timed kTimed[] = {{"drip:", Mode::Drip}, {"delay:", Mode::Delay}};
    const std::string_view view = text;
    for (const Timed& timed : kTimed) {
        if (view.starts_with(timed.prefix)) {
            // Once the prefix fits, a bad number refuses the text; no other form is tried.
            if (auto ms = Milliseconds(view.substr(timed.prefix.size()))) {
                return Fault{timed.mode, *ms};
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace sim
