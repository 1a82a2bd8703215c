// tn26ctl's command line of any words (NUL-separated in the input): refused with a message, or
// an invocation of a known command with its arguments.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ctl/arguments.h"
#include "ctl/command_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList words{QStringLiteral("tn26ctl")};
    for (const QByteArray& word : input.split('\0')) {
        words << QString::fromUtf8(word);
    }
    const ctl::ParsedArguments parsed = ctl::ParseArguments(words);
    if (parsed.invocation) {
        const ctl::CommandSpec* command = ctl::FindCommand(parsed.invocation->command);
        if (command == nullptr) {
            std::abort();
        }
        // As many arguments as the command names: "NAME..." one or more, "[NAME]" none or one.
        const qsizetype given = parsed.invocation->arguments.size();
        const qsizetype named = command->arguments.size();
        const QString last = named == 0 ? QString() : command->arguments.last();
        const bool fits = last.endsWith(QStringLiteral("...")) ? given >= named
                          : last.startsWith(QChar(u'[')) ? given == named || given == named - 1
                                                         : given == named;
        if (!fits) {
            std::abort();
        }
    } else if (parsed.message.isEmpty()) {
        std::abort();
    }
    return 0;
}
