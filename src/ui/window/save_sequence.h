#pragma once

#include <QObject>
#include <QString>

#include "device/outcome.h"
#include "protocol/settings_model.h"

namespace device {
class Unit;
}

namespace ui {

class ExchangeLife;
class ExchangeOutcomes;
class OutcomeMessages;
class PreferencesFile;
class SettingsPanel;
class TextPanel;
class WindowFiles;

// The text's place as the last acknowledged save sent it, kept with the window's preferences:
// neither "cs.txt" nor a reply holds it.
inline const QString kTextRowKey = QStringLiteral("text/row");
inline const QString kTextColumnKey = QStringLiteral("text/column");

// A press of "保存设置", in the order it runs: the port is opened; once it is open the text is
// stored and checked and the boxes are checked; then everything is written; once the unit has
// acknowledged, the settings and the text's place are stored. The window tells the words of
// success and failure.
class SaveSequence : public QObject {
    Q_OBJECT
  public:
    SaveSequence(device::Unit& unit, const protocol::SettingsModel& model, WindowFiles& files,
                 PreferencesFile& preferences, TextPanel& text, SettingsPanel& settings,
                 OutcomeMessages& messages, const ExchangeLife& life, ExchangeOutcomes& outcomes,
                 QObject* parent = nullptr);

    void Press();

  private:
    bool PortOpened();
    bool Written(const device::Outcome& outcome);

    device::Unit& unit_;
    const protocol::SettingsModel& model_;
    WindowFiles& files_;
    PreferencesFile& preferences_;
    TextPanel& text_;
    SettingsPanel& settings_;
    OutcomeMessages& messages_;
    const ExchangeLife& life_;
};

}  // namespace ui
