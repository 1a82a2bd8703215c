#include <QComboBox>

#include "actions.h"
#include "link/send_command.h"
#include "protocol/command.h"
#include "settings_in_window.h"
#include "ui_Form1.h"

namespace operations {

// Reaches the unit only while some other action holds the port open; never opens it.
void TimeRowPreview(WindowContext& ctx) {
    const int row = ctx.ui.Combo2->currentIndex();
    if (row < 0) {
        return;
    }
    seriallink::SendCommand(ctx.port, static_cast<std::uint8_t>(protocol::Command::TimeRowPreview),
                            static_cast<std::uint8_t>(row), 0x00, DeviceAddressOf(ctx.ui));
}

}  // namespace operations
