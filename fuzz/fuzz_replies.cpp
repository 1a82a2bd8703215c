// Replies of a faulty unit: the settings reply with its CRC and the count reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/crc.h"
#include "protocol/numbers.h"
#include "protocol/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const protocol::ByteView reply(data, size);
    const bool crcOk = protocol::CRC16_2(reply);
    const auto values = protocol::SettingsReply(reply);
    if (values && (!crcOk || size != protocol::kSettingsReplyBytes)) {
        std::abort();
    }
    const auto count = protocol::CountReplyText(reply);
    if (count.has_value() != (size == protocol::kCountReplyBytes)) {
        std::abort();
    }
    return 0;
}
