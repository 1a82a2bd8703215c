#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "protocol/bytes.h"
#include "protocol/hex_text.h"

namespace testsupport {

// What "保存设置" sends on the window's first run, before any stored file, frame by frame: the
// design text "字符叠加器" at row 1 and column 1, then the design settings. The settings block is
// given without its clock stamp, which depends on the clock.
inline const std::vector<std::string> kFirstRunFrames = {
    "55120000FF",
    "55130C01FF",
    "D7D6B7FBB5FEBCD3C6F70101",
    "55170000FF",
    "0C0303E803E8042007000101010F01010F3E5800",
};

// The frames as hex, the settings block (the last) without its seven clock-stamp bytes.
inline std::vector<std::string> FramesWithoutClock(const std::vector<protocol::Bytes>& frames) {
    constexpr std::size_t kClockStampDigits = 14;
    std::vector<std::string> hex;
    for (const protocol::Bytes& frame : frames) {
        hex.push_back(protocol::HexText(frame));
    }
    if (!hex.empty()) {
        hex.back().erase(0, kClockStampDigits);
    }
    return hex;
}

}  // namespace testsupport
