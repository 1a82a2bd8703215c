/*
 * Turns the command line into an Invocation that is ready to run, or into a message and an exit
 * status that end the program. Parsing has two stages: a first parser takes the global options and
 * stops at the command's name, then the command's entry in the table decides how the remaining
 * words are read. The same table entries produce the help text and the usage line of a refusal, so
 * both follow a change to a command. Nothing is printed here; the caller gets the text and the
 * status.
 */
#include "arguments.h"

#include <QCommandLineParser>
#include <optional>

#include "command_table.h"
#include "storage/shown_text.h"

namespace ctl {

namespace {

// "preview PROFILE [-o FILE]"
QString Usage(const CommandSpec& command) {
    // A usage written by hand in the table wins over one made from the names.
    if (!command.usage.isEmpty()) {
        return command.usage;
    }
    // Arguments come first, then the options, those not required in brackets. The preview entry
    // begins "preview PROFILE -o FILE.png [--count N]": its "o" is listed as required, "count" is
    // not.
    QStringList words = QStringList{command.name} + command.arguments;
    for (const QCommandLineOption& option : command.options) {
        // The first name stands for the option here and in requiredOptions, so the table must list
        // the same one. A one-letter name gets "-", a longer one "--".
        const QString name = option.names().first();
        const QString flag = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        const QString given =
            option.valueName().isEmpty() ? flag : flag + QChar(u' ') + option.valueName();
        words << (command.requiredOptions.contains(name) ? given
                                                         : QStringLiteral("[%1]").arg(given));
    }
    return words.join(QChar(u' '));
}

QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text += QStringLiteral("\nCommands:\n");
    constexpr int kUsageColumn = 22;
    for (const CommandSpec& command : Commands()) {
        // Summaries start 24 characters in, the indent of 2 plus the column of 22. "write PROFILE"
        // has 13 characters and gets 9 spaces; "read [--output-dir DIR]" has 23, so its summary
        // moves to the next line behind 24 spaces.
        const QString usage = Usage(command);
        // A usage too long for its column gets the summary on a line of its own.
        const QString gap = usage.size() < kUsageColumn
                                ? QString(kUsageColumn - usage.size(), QChar(u' '))
                                : QStringLiteral("\n") + QString(kUsageColumn + 2, QChar(u' '));
        // The three texts go in with one arg() call, so a "%1" inside a usage or summary would not
        // be taken for a place to fill.
        text += QStringLiteral("  %1%2%3\n").arg(usage, gap, command.summary);
    }
    text += QStringLiteral(
        "\nA PROFILE of - is standard input.\n"
        "Exit status: 0 every unit succeeded, 1 some unit failed, 2 bad usage or a bad\n"
        "profile (and then nothing is sent). Options go before the command. With --json a\n"
        "failed unit carries error, a stable code (man tn26ctl lists them), and message.\n");
    return text;
}

ParsedArguments Refuse(const QString& message) {
    // Leaves the invocation empty, which tells the caller to stop. Messages may quote what the
    // user typed, so the text passes through ShownText first.
    return {std::nullopt, kBadUsage,
            QStringLiteral("tn26ctl: %1\nTry 'tn26ctl --help'.").arg(storage::ShownText(message))};
}

// The options that belong before the command.
QList<QCommandLineOption> GlobalOptions() {
    // Both ParseArguments and GlobalOptionIn read this list, so an option added here is parsed
    // before the command and refused after it without further work. The value name also matters:
    // an option without one is a switch and takes no value.
    return {
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           QStringLiteral("Shows this help.")),
        QCommandLineOption(QStringLiteral("version"), QStringLiteral("Shows the version.")),
        QCommandLineOption(
            {QStringLiteral("p"), QStringLiteral("port")},
            QStringLiteral("A device path (/dev/ttyUSB0, ./unit), COMn, tcp://HOST:PORT or "
                           "rfc2217://HOST:PORT (a serial server); repeat it or give a "
                           "comma-separated list for several units, served at the same time."),
            QStringLiteral("PORT")),
        QCommandLineOption(
            QStringLiteral("ports-file"),
            QStringLiteral("The COMn table (\"COM3=/dev/ttyUSB0\" lines); default: the "
                           "window's ports.txt, where the window finds it (beside the program, "
                           "else ~/.local/share/tn26-config), then the system's serial devices; "
                           "'tn26ctl ports' says which."),
            QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("baud"),
                           QStringLiteral("One of the window's eleven rates, 300 to 230400; "
                                          "default 9600. A tcp:// port keeps the server's rate."),
                           QStringLiteral("RATE"), QStringLiteral("9600")),
        QCommandLineOption(QStringLiteral("json"),
                           QStringLiteral("One JSON object per unit on standard output.")),
        QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                           QStringLiteral("No progress on standard error.")),
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("verbose")},
                           QStringLiteral("Every frame sent and received, and every pause, on "
                                          "standard error: milliseconds since the start, the "
                                          "unit, what happened, the bytes in hex.")),
    };
}

// The option before the command that `argument` names ("--json", "-pCOM1", "--port=COM1"), if
// any.
std::optional<QString> GlobalOptionIn(const QString& argument) {
    // Compares the word with every name of every global option and returns the bare flag without
    // its value, so "-pCOM1" gives "-p" for the message.
    for (const QCommandLineOption& option : GlobalOptions()) {
        for (const QString& name : option.names()) {
            const bool takesValue = !option.valueName().isEmpty();
            if (name.size() == 1) {
                const QString flag = QStringLiteral("-") + name;
                if (argument == flag || (takesValue && argument.startsWith(flag))) {
                    return flag;
                }
            } else {
                const QString flag = QStringLiteral("--") + name;
                // A long name must match whole or be followed by "=". A plain prefix test would
                // take "--ports-file" for "--port".
                if (argument == flag || (takesValue && argument.startsWith(flag + QChar(u'=')))) {
                    return flag;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

const QList<int>& BaudRates() {
    // ParseArguments accepts exactly these rates and lists them in this order when it refuses
    // another.
    static const QList<int> rates{300,   600,   1200,  2400,   4800,  9600,
                                  19200, 38400, 57600, 115200, 230400};
    return rates;
}

QString VersionText() {
    return QStringLiteral("tn26ctl " TN26_VERSION);
}

ParsedArguments ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures overlay units over their serial ports, many at once."));
    // A command's own arguments may start with "-" (preset -500).
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QList<QCommandLineOption> options = GlobalOptions();
    parser.addOptions(options);
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("See below."),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    // parse() only reports a failure, where process() would print and exit by itself; the caller
    // keeps control of output and status. It expects the program's name as the first element and
    // skips it.
    if (!parser.parse(arguments)) {
        return Refuse(parser.errorText());
    }
    // Help and version are answered before the other values are looked at, so "--help --baud 5"
    // still shows the help.
    if (parser.isSet(QStringLiteral("help"))) {
        return {std::nullopt, kAllSucceeded, HelpText(parser)};
    }
    if (parser.isSet(QStringLiteral("version"))) {
        return {std::nullopt, kAllSucceeded, VersionText()};
    }
    Invocation invocation;
    invocation.ports = parser.values(QStringLiteral("port"));
    invocation.portsFile = parser.value(QStringLiteral("ports-file"));
    invocation.json = parser.isSet(QStringLiteral("json"));
    invocation.quiet = parser.isSet(QStringLiteral("quiet"));
    invocation.verbose = parser.isSet(QStringLiteral("verbose"));
    bool numeric = false;
    // Without --baud this is the option's default, "9600", and passes the same check below; only
    // isSet() tells a given 9600 from the default one.
    const QString baud = parser.value(QStringLiteral("baud"));
    invocation.baud = baud.toInt(&numeric);
    invocation.baudGiven = parser.isSet(QStringLiteral("baud"));
    // Both tests are needed: "fast" is no number, while 9601 is one but not in the list.
    if (!numeric || !BaudRates().contains(invocation.baud)) {
        QStringList rates;
        for (int rate : BaudRates()) {
            rates << QString::number(rate);
        }
        return Refuse(QStringLiteral("--baud %1 is not allowed; allowed: %2")
                          .arg(baud, rates.join(QStringLiteral(", "))));
    }
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return Refuse(QStringLiteral("no command given"));
    }
    // What stays in `positional` after this belongs to the command.
    invocation.command = positional.takeFirst();
    const CommandSpec* command = FindCommand(invocation.command);
    if (command == nullptr) {
        return Refuse(QStringLiteral("unknown command \"%1\"").arg(invocation.command));
    }
    // Up to a "--", a global option after the command is a misplaced one, not an argument.
    const qsizetype endOfOptions = positional.indexOf(QStringLiteral("--"));
    // Runs before the command's own parser, so "detect --json" gets the advice about order instead
    // of an unknown-option error. Words after "--" are not looked at, and "-500" matches no global
    // flag.
    for (qsizetype i = 0; i < (endOfOptions < 0 ? positional.size() : endOfOptions); ++i) {
        if (const std::optional<QString> misplaced = GlobalOptionIn(positional[i])) {
            return Refuse(QStringLiteral("%1: options go before the command: tn26ctl %1 %2 ...")
                              .arg(*misplaced, invocation.command));
        }
    }
    if (command->options.isEmpty()) {
        // With no second parser to consume it, the "--" is taken out by hand: "preset -- -500"
        // leaves the single argument "-500". Only the first one goes; a later "--" is an ordinary
        // argument.
        if (endOfOptions >= 0) {
            positional.removeAt(endOfOptions);
        }
        invocation.arguments = positional;
    } else {
        QCommandLineParser own;
        own.addOptions(command->options);
        // The command's name fills the place of the program's name, which parse() skips; without
        // it the first argument would be lost. This parser accepts options among the arguments and
        // handles "--" itself.
        if (!own.parse(QStringList{invocation.command} + positional)) {
            return Refuse(QStringLiteral("%1: %2").arg(invocation.command, own.errorText()));
        }
        invocation.arguments = own.positionalArguments();
        for (const QCommandLineOption& option : command->options) {
            if (own.isSet(option)) {
                // Stored under the first name whichever was typed, so "--output x.png" is found
                // under "o". Options not given have no entry, which lets a command apply its own
                // default.
                invocation.commandOptions.insert(option.names().first(), own.value(option));
            }
        }
    }
    // A last argument named "NAME..." takes one or more, one named "[NAME]" none or one.
    const QString last = command->arguments.isEmpty() ? QString() : command->arguments.last();
    const qsizetype given = invocation.arguments.size();
    const qsizetype named = command->arguments.size();
    // "PROFILE..." names one argument, so one or more fit and none is refused. "[SECONDS]" fits
    // with 0 or 1 given, and "VALUE" with exactly 1. A command without arguments has an empty
    // `last` and falls to the final case, 0 given for 0 named.
    const bool fits = last.endsWith(QStringLiteral("...")) ? given >= named
                      : last.startsWith(QChar(u'['))       ? given == named || given == named - 1
                                                           : given == named;
    if (!fits) {
        return Refuse(QStringLiteral("usage: tn26ctl [options] %1").arg(Usage(*command)));
    }
    // Refused rather than ignored, so that nobody believes a unit was reached.
    if (!command->takesPorts && !invocation.ports.isEmpty()) {
        return Refuse(QStringLiteral("%1 talks to no unit: -p is not allowed with it")
                          .arg(invocation.command));
    }
    return {invocation, kAllSucceeded, QString()};
}

}  // namespace ctl
