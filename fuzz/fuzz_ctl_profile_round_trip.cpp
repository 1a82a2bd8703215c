// Any settings a unit can report: the profile `read` writes of them reads back as the same values.
#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "protocol/settings.h"
#include "storage/profile.h"

namespace {

// Fills a field from the next input bytes and moves `data` and `size` past them. When the input
// runs out the missing bytes count as 0, so short input still gives complete settings. Field may
// be at most 4 bytes wide, the size of `value`.
template <typename Field>
void Take(const std::uint8_t*& data, std::size_t& size, Field& field) {
    std::uint32_t value = 0;
    const std::size_t n = std::min(size, sizeof(Field));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    field = static_cast<Field>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    protocol::SettingsValues given;
    for (auto* field :
         {&given.timeRow, &given.timeColumn, &given.horizontalShift, &given.verticalShift,
          &given.lineSpacing, &given.timeMode, &given.timeDisplay, &given.textDisplay,
          &given.valueRow, &given.valueColumn, &given.charWidth, &given.direction}) {
        Take(data, size, *field);
    }
    Take(data, size, given.pulses);
    Take(data, size, given.circumference);
    Take(data, size, given.alarm);
    // As the unit reports them: through its 25-byte reply.
    const auto reply = protocol::EncodeSettingsReply(given);
    // The comparisons below use these values, not `given`, so whatever the reply cannot carry does
    // not count as a fault of the profile.
    const auto reported = protocol::SettingsReply(reply);
    if (!reported) {
        std::abort();
    }
    const QByteArray file = storage::ProfileFileText(*reported);
    const storage::ProfileLoad load =
        storage::ParseProfile(QStringLiteral("read.json"), file, storage::ProfileUse::Verify);
    // The file is checked in two ways: read back as a profile, and as plain JSON against the
    // object made directly from the values.
    if (load.failure || !storage::Differences(load.profile, *reported).empty() ||
        QJsonDocument::fromJson(file).object() != storage::ReportedProfile(*reported)) {
        std::abort();
    }
    return 0;
}
