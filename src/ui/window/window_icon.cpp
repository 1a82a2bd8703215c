#include "window_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace ui {

QIcon WindowIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        // Read as the PNGs they are: guessing their format loads every image format plugin, and
        // the libraries those need, into the window's start-up.
        QImageReader png(QStringLiteral(":/icon/%1/tn26-config.png").arg(size), "png");
        png.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(png.read()));
    }
    return icon;
}

}  // namespace ui
