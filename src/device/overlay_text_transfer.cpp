#include "overlay_text_transfer.h"

#include <chrono>
#include <thread>

#include "protocol/command.h"
#include "protocol/overlay_text.h"

namespace device {

namespace {
constexpr std::size_t kHeaderBytes = 5;
}

protocol::Bytes SendOverlayText(seriallink::SerialLink& port, std::uint8_t row, std::uint8_t column,
                                std::uint8_t address, std::u16string_view text) {
    if (!port.isOpen()) {
        return {};
    }
    const protocol::Bytes transfer = protocol::TextTransferBytes(
        static_cast<std::uint8_t>(protocol::Command::TextHeader), row, column, address, text);
    const protocol::ByteView all(transfer);
    // A write that fails (a serial server that stopped reading) ends the transfer: the rest
    // would only fail one by one.
    if (!port.write(all.first(kHeaderBytes))) {
        return {};
    }
    // The unit needs a moment after the header before the text bytes come, one write each.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (std::size_t i = kHeaderBytes; i < all.size(); ++i) {
        if (!port.write(all.subspan(i, 1))) {
            return protocol::Bytes(transfer.begin(),
                                   transfer.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return transfer;
}

}  // namespace device
