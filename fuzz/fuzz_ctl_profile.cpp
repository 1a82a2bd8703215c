// A profile file of any content, as tn26ctl's write, verify and preview read it.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const storage::ProfileLoad written =
        storage::ParseProfile(QStringLiteral("p.json"), content, storage::ProfileUse::Write);
    const storage::ProfileLoad verified =
        storage::ParseProfile(QStringLiteral("p.json"), content, storage::ProfileUse::Verify);
    // What write takes, verify takes too: it only widens the numbers.
    if (!written.failure && verified.failure) {
        std::abort();
    }
    return 0;
}
