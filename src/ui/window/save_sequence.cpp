#include "save_sequence.h"

#include "device/unit.h"
#include "ui/messages/outcome_messages.h"
#include "ui/panels/exchange_outcomes.h"
#include "ui/panels/settings_panel.h"
#include "ui/panels/text_panel.h"
#include "ui/program/preferences_file.h"
#include "ui/window/exchange_life.h"
#include "ui/window/window_files.h"

namespace ui {

SaveSequence::SaveSequence(device::Unit& unit, const protocol::SettingsModel& model,
                           WindowFiles& files, PreferencesFile& preferences, TextPanel& text,
                           SettingsPanel& settings, OutcomeMessages& messages,
                           const ExchangeLife& life, ExchangeOutcomes& outcomes, QObject* parent)
    : QObject(parent),
      unit_(unit),
      model_(model),
      files_(files),
      preferences_(preferences),
      text_(text),
      settings_(settings),
      messages_(messages),
      life_(life) {
    outcomes.take(device::Exchange::Open, [this](const device::Outcome&) { return PortOpened(); });
    outcomes.take(device::Exchange::WriteAll,
                  [this](const device::Outcome& outcome) { return Written(outcome); });
}

// 1. The port is opened first.
void SaveSequence::Press() {
    unit_.open();
}

// 2. The port is open: the text stored and checked, the boxes checked, then everything written.
// A refused box leaves the port open; the next exchange or port choice closes it.
bool SaveSequence::PortOpened() {
    if (life_.stopping()) {
        return true;
    }
    // A text that cannot be stored is reported, but is no reason to keep it from the unit.
    messages_.ShowFileFailure(files_.storeText(text_.text()));
    text_.CheckLength();
    if (settings_.CheckBoxesForWrite()) {
        unit_.writeAll(model_);
    }
    return true;
}

// 3. The unit has the settings whether or not they can be remembered here: a file that cannot be
// replaced is reported, and the success is still told.
bool SaveSequence::Written(const device::Outcome& outcome) {
    if (outcome.ok()) {
        messages_.ShowFileFailure(files_.storeSettings(*outcome.settings));
        preferences_.setValue(kTextRowKey, model_.textRow);
        preferences_.setValue(kTextColumnKey, model_.textColumn);
    }
    return false;
}

}  // namespace ui
