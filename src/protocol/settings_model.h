#pragma once

#include <cstdint>
#include <string>

#include "settings.h"

namespace protocol {

// The upper limits of the window's numeric boxes; the command line's profiles keep them too.
constexpr int kPulsesLimit = 8000;
constexpr int kCircumferenceLimit = 8000;
constexpr int kAlarmLimit = 9999999;
constexpr int kPresetLimit = 9999999;

// Everything "保存设置" sends, without any window: the explanatory text with its row and column,
// the values of the settings block and the unit address. The window, the command line and the
// overlay picture all carry settings in this one value.
struct SettingsModel {
    std::u16string text;  // as it goes to the unit: CR LF between lines
    std::uint8_t textRow = 1;
    std::uint8_t textColumn = 1;
    SettingsValues values;
    std::uint8_t address = 0xFF;

    bool operator==(const SettingsModel&) const = default;
};

// What the window holds on its first run, before any stored file: its design-time text and
// numbers and the lists' start-up selections.
SettingsModel DefaultSettingsModel();

}  // namespace protocol
