#include "settings_model.h"

namespace protocol {

SettingsModel DefaultSettingsModel() {
    SettingsModel model;
    SettingsValues& v = model.values;
    v.timeRow = 12;
    v.timeColumn = 3;
    v.pulses = 1000;
    v.circumference = 1000;
    v.horizontalShift = 4;
    v.verticalShift = 32;
    v.lineSpacing = 7;
    v.timeMode = 0;
    v.timeDisplay = 1;
    v.textDisplay = 1;
    v.valueRow = 1;
    v.valueColumn = 15;
    v.charWidth = 1;
    v.direction = 1;
    v.alarm = 999000;
    v.range = 0;
    return model;
}

}  // namespace protocol
