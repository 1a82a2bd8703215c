#include "window_icon.h"

namespace ui {

QIcon WindowIcon() {
    QIcon icon;
    // Read when the window is shown, not now.
    for (const int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/icon/%1/tn26-config.png").arg(size));
    }
    return icon;
}

}  // namespace ui
