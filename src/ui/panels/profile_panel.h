#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace protocol {
struct SettingsModel;
}

namespace ui {

class FileChooser;
class OutcomeMessages;
class PreferencesFile;
class SettingsPanel;
class TextPanel;

// Profiles in the window: "Open profile…" (Ctrl+O) fills the controls from a profile file,
// "Save profile…" (Ctrl+S) writes what the controls hold, text included, in the form tn26ctl
// reads. Both are in the window's context menu; the dialogs start in the folder last used.
class ProfilePanel : public QObject {
    Q_OBJECT
  public:
    ProfilePanel(QWidget& window, TextPanel& text, SettingsPanel& settings,
                 const protocol::SettingsModel& model, OutcomeMessages& messages,
                 PreferencesFile& preferences, FileChooser& files, QObject* parent = nullptr);

    // A profile into the controls: the lists, then the boxes through their field checks, then the
    // text. A file that cannot be used changes nothing and is reported with the file and the key.
    void Open(const QString& path);
    // The controls into a profile file, after the boxes' checks of a write; a text the reader
    // would refuse is not written, and a failure names the file and the reason.
    void Save(const QString& path);

    QAction& openAction() { return *open_; }
    QAction& saveAction() { return *save_; }

  private:
    void ChooseAndOpen();
    void ChooseAndSave();
    QString LastFolder() const;
    void RememberFolderOf(const QString& path);

    QWidget& window_;
    TextPanel& text_;
    SettingsPanel& settings_;
    const protocol::SettingsModel& model_;
    OutcomeMessages& messages_;
    // The window's preferences: the folder last used.
    PreferencesFile& preferences_;
    FileChooser& files_;
    QAction* open_;
    QAction* save_;
};

}  // namespace ui
