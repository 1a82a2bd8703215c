/*
 * Blocks the caller in exec() until the user closes the message; an icon other than Critical shows
 * none.
 */
#include "message_box_sink.h"

#include <QMessageBox>

namespace ui {

void MessageBoxSink::show(ui::MessageIcon icon, const QString& title, const QString& text) {
    QMessageBox box(icon == ui::MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    title, text, QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace ui
