/*
 * Small reactions to the form's controls, each acting directly on the widgets or the desktop and
 * keeping no state of its own.
 */
#include "window_handlers.h"

#include <QDesktopServices>
#include <QUrl>

#include "program_settings.h"
#include "ui_Form1.h"

namespace ui {

void ToggleSign(Ui::Form1& ui) {
    ui.Text6->setText(ui.Text6->text() == QStringLiteral("+") ? QStringLiteral("-")
                                                              : QStringLiteral("+"));
    ui.Text5->setFocus();
}

void ShowRangeUnits(Ui::Form1& ui) {
    // Only index 0 gives mm; -1, a box with nothing selected, falls to cm.
    const QString unit =
        ui.Combo16->currentIndex() == 0 ? QStringLiteral("mm") : QStringLiteral("cm");
    ui.Label22->setText(unit);
    ui.Label20->setText(unit);
    ui.Label6->setText(unit);
}

void OpenMakerWebPage() {
    QDesktopServices::openUrl(QUrl(kMakerWebPage));
}

}  // namespace ui
