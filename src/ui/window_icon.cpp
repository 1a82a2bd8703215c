#include "window_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace ui {

QIcon WindowIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 84, 147));
        painter.drawRoundedRect(pixmap.rect(), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        font.setPixelSize(size / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("TN"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace ui
