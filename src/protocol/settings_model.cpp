/*
 * Builds the first-run settings from the field tables, so a default value is changed there, not
 * here.
 */
#include "settings_model.h"

#include "settings_fields.h"

namespace protocol {

SettingsModel DefaultSettingsModel() {
    SettingsModel model;
    model.*kTextField.member = std::u16string(kTextField.firstRun);
    for (const SettingsField& field : kSettingsFields) {
        field.access.set(model, field.firstRun);
    }
    return model;
}

}  // namespace protocol
