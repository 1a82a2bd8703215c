// What the window makes of a stored "cs.txt" of any content, and of a settings reply that passes
// its CRC but carries any values.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_window.h"
#include "protocol/crc.h"
#include "protocol/settings.h"
#include "ui/panels/settings_panel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Window& window = fuzzing::TheWindow();

    window.writeFile(QStringLiteral("cs.txt"), fuzzing::AsBytes(data, size));
    window.form->RestoreSettings();
    window.checkListSelections();

    std::array<std::uint8_t, protocol::kSettingsReplyBytes> reply{};
    std::copy_n(data, std::min(size, reply.size() - 2), reply.begin());
    const std::uint16_t crc = protocol::Crc16Modbus(protocol::ByteView(reply.data(), 23));
    reply[23] = static_cast<std::uint8_t>(crc & 0xFF);
    reply[24] = static_cast<std::uint8_t>(crc >> 8);
    const auto values = protocol::SettingsReply(reply);
    if (!values) {
        std::abort();
    }
    window.form->settingsPanel().ShowReported(*values);
    window.checkListSelections();
    return 0;
}
