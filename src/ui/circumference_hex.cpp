#include <QLabel>
#include <QLineEdit>

#include "actions.h"
#include "box_value.h"
#include "ui_Form1.h"

namespace ui {

// The circumference's two bytes as the settings block carries them, e.g. 1000 -> "3=E8". A box
// that holds no number leaves the caption as it is.
void ShowCircumferenceHex(WindowContext& ctx) {
    const auto value = BoxToInt16(ctx.ui.Text2->text().toStdString());
    if (!value) {
        return;
    }
    const auto bytes = static_cast<std::uint16_t>(*value);
    ctx.ui.Label21->setText(QString::number(bytes / 256, 16).toUpper() + QLatin1Char('=') +
                            QString::number(bytes % 256, 16).toUpper());
}

}  // namespace ui
