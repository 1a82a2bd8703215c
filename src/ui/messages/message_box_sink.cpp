#include "message_box_sink.h"

#include <QMessageBox>

namespace ui {

void MessageBoxSink::show(ui::MessageIcon icon, const QString& title, const QString& text) {
    // The platform shows the application's name in place of an empty title; a lone space keeps
    // the title bar without text.
    const QString shownTitle = title.isEmpty() ? QStringLiteral(" ") : title;
    QMessageBox box(icon == ui::MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    shownTitle, text, QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace ui
