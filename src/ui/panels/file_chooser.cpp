/*
 * Asks through Qt's modal file dialogs, placed over the given parent, and hands back one path or
 * an empty string.
 */
#include "file_chooser.h"

#include <QFileDialog>

namespace ui {

QString DialogFileChooser::ChooseToOpen(QWidget& parent, const FileQuestion& question) {
    return QFileDialog::getOpenFileName(&parent, question.title, question.folder, question.filter);
}

QString DialogFileChooser::ChooseToSave(QWidget& parent, const FileQuestion& question,
                                        const QString& suffix) {
    // Built by hand because the static getSaveFileName has no parameter for a default suffix.
    QFileDialog dialog(&parent, question.title, question.folder, question.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace ui
