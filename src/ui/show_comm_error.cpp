/*
 * Puts a failed operation's error number into words for the user; for a missing port, Combo1 goes
 * to its first entry before the message appears.
 */
#include "show_comm_error.h"

#include "link/comm_errors.h"
#include "list_selection.h"
#include "ui_Form1.h"

namespace ui {

void ShowCommError(WindowContext& ctx, int errorNumber) {
    if (errorNumber == 0) {
        return;
    }
    const QString message = seriallink::CommErrorMessage(errorNumber);
    if (errorNumber == seriallink::kNoSuchPort) {
        SelectListEntry(*ctx.ui.Combo1, 0);
    }
    ctx.messages.show(MessageIcon::Critical, kErrorTitle, message);
}

}  // namespace ui
