#include "send_settings.h"

#include "acknowledgement.h"
#include "link/send_command.h"
#include "link/stored_file.h"
#include "protocol/command.h"
#include "settings_in_window.h"
#include "show_comm_error.h"

namespace operations {

void SendSettings(WindowContext& ctx) {
    const protocol::ClockStampBytes stamp = protocol::ClockStamp(ctx.clock.now());
    seriallink::SendCommand(ctx.port, static_cast<std::uint8_t>(protocol::Command::SettingsPrelude),
                            0x00, 0x00, DeviceAddressOf(ctx.ui));
    const protocol::SettingsValues values = SettingsFromWindow(ctx.ui);
    const protocol::SettingsBlockBytes block = protocol::SettingsBlock(stamp, values);
    ctx.port.write(block);

    if (!Acknowledged(ctx.port)) {
        ctx.messages.show(MessageIcon::Critical, QString(), QStringLiteral("设置失败"));
        return;
    }
    // The unit has the settings whether or not they can be remembered here: a file that cannot
    // be replaced is reported and keeps the settings of the last successful write, and the
    // success is still told.
    const std::string stored = protocol::StoredSettings(values);
    ShowStoreFailure(ctx, seriallink::ReplaceStoredFile(
                              seriallink::StoredFilePath(ctx.programDir, QStringLiteral("cs.txt")),
                              QByteArray::fromStdString(stored)));
    ctx.messages.show(MessageIcon::None, QString(), QStringLiteral("设置成功"));
}

}  // namespace operations
