#pragma once

#include <QString>

class QWidget;

namespace ui {

// What a file dialog asks: its title, the folder it starts in and the files it offers.
struct FileQuestion {
    QString title;
    QString folder;
    QString filter;
};

// Asks the user for a file to open or to save into; an empty answer is a cancel. Behind this
// interface so that tests answer it directly, without racing a dialog's own event loop.
class FileChooser {
  public:
    virtual ~FileChooser() = default;
    virtual QString ChooseToOpen(QWidget& parent, const FileQuestion& question) = 0;
    // `suffix` is added to a name typed without one.
    virtual QString ChooseToSave(QWidget& parent, const FileQuestion& question,
                                 const QString& suffix) = 0;
};

// The system's file dialogs.
class DialogFileChooser : public FileChooser {
  public:
    QString ChooseToOpen(QWidget& parent, const FileQuestion& question) override;
    QString ChooseToSave(QWidget& parent, const FileQuestion& question,
                         const QString& suffix) override;
};

}  // namespace ui
