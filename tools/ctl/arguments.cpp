#include "arguments.h"

#include <QCommandLineParser>
#include <QRegularExpression>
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
        const QString usage = Usage(command);
        // A usage too long for its column gets the summary on a line of its own.
        const QString gap = usage.size() < kUsageColumn
                                ? QString(kUsageColumn - usage.size(), QChar(u' '))
                                : QStringLiteral("\n") + QString(kUsageColumn + 2, QChar(u' '));
        text += QStringLiteral("  %1%2%3\n").arg(usage, gap, command.summary);
    }
    text += QStringLiteral(
        "\nA PROFILE of - is standard input.\n"
        "Exit status: 0 every unit succeeded, 1 some unit failed, 2 bad usage or a bad\n"
        "profile (and then nothing is sent). Options may come before or after the command;\n"
        "-- ends them (preset -- -1000). With --json a failed unit carries error, a stable\n"
        "code (man tn26ctl lists them), and message.\n");
    return text;
}

ParsedArguments Refuse(const QString& message) {
    // Leaves the invocation empty, which tells the caller to stop. Messages may quote what the
    // user typed, so the text passes through ShownText first.
    return {std::nullopt, kBadUsage,
            QStringLiteral("tn26ctl: %1\nTry 'tn26ctl --help'.").arg(storage::ShownText(message))};
}

// The options of every command.
QList<QCommandLineOption> GlobalOptions() {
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
        QCommandLineOption(
            QStringLiteral("baud"),
            QStringLiteral("One of the window's eleven rates, 300 to 230400, or auto: each "
                           "unit's rate found as detect finds it, before the command; default "
                           "9600. PORT@RATE gives one port its own. A tcp:// port keeps the "
                           "server's rate."),
            QStringLiteral("RATE"), QStringLiteral("9600")),
        QCommandLineOption(QStringLiteral("json"),
                           QStringLiteral("One JSON object per unit on standard output.")),
        QCommandLineOption({QStringLiteral("q"), QStringLiteral("quiet")},
                           QStringLiteral("No progress on standard error.")),
        QCommandLineOption(QStringLiteral("progress"),
                           QStringLiteral("Progress lines on standard error even when it is no "
                                          "terminal (a log); by default only on a terminal.")),
        QCommandLineOption({QStringLiteral("v"), QStringLiteral("verbose")},
                           QStringLiteral("Every frame sent and received, and every pause, on "
                                          "standard error: milliseconds since the start, the "
                                          "unit, what happened, the bytes in hex.")),
    };
}

// Whether `argument` is an option word: "-q", "--json", "-pCOM1", "--port=COM1". A negative
// number ("-500") is an argument, so that preset takes one without "--".
bool IsOptionWord(const QString& argument) {
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9]"));
    return argument.size() > 1 && argument.startsWith(QChar(u'-')) &&
           !negativeNumber.match(argument).hasMatch();
}

// Whether the option word is one that takes its value from the next argument: "-p", "--baud",
// one of a command's own ("-o", "--output-dir"), whichever command it is given with.
bool TakesNextArgument(const QString& word) {
    QList<QCommandLineOption> options = GlobalOptions();
    for (const CommandSpec& command : Commands()) {
        options += command.options;
    }
    for (const QCommandLineOption& option : options) {
        if (option.valueName().isEmpty()) {
            continue;
        }
        for (const QString& name : option.names()) {
            if (word == (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

const QList<int>& BaudRates() {
    // ParseArguments accepts exactly these rates and lists them in this order when it refuses
    // another.
    static const QList<int> rates{300,   600,   1200,  2400,   4800,  9600,
                                  19200, 38400, 57600, 115200, 230400};
    return rates;
}

QString BaudRatesText() {
    QStringList rates;
    for (int rate : BaudRates()) {
        rates << QString::number(rate);
    }
    return rates.join(QStringLiteral(", "));
}

QString VersionText() {
    return QStringLiteral("tn26ctl " TN26_VERSION);
}

ParsedArguments ParseArguments(const QStringList& arguments) {
    // The options are taken wherever they stand, up to a "--"; the other words are the command
    // and its arguments, in their order.
    QStringList optionWords = arguments.mid(0, 1);
    QStringList positional;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !IsOptionWord(argument)) {
            positional << argument;
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else {
            optionWords << argument;
            if (TakesNextArgument(argument) && i + 1 < arguments.size()) {
                optionWords << arguments[++i];
            }
        }
    }
    const CommandSpec* command = positional.isEmpty() ? nullptr : FindCommand(positional.first());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures overlay units over their serial ports, many at once."));
    parser.addOptions(GlobalOptions());
    if (command != nullptr) {
        parser.addOptions(command->options);
    }
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("See below."),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));
    if (!parser.parse(optionWords)) {
        const QString words = parser.errorText();
        return Refuse(command ? QStringLiteral("%1: %2").arg(command->name, words) : words);
    }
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
    invocation.progress = parser.isSet(QStringLiteral("progress"));
    invocation.verbose = parser.isSet(QStringLiteral("verbose"));
    const QString baud = parser.value(QStringLiteral("baud"));
    invocation.baudGiven = parser.isSet(QStringLiteral("baud"));
    invocation.findRate = baud == QLatin1String("auto");
    if (!invocation.findRate) {
        bool numeric = false;
        invocation.baud = baud.toInt(&numeric);
        if (!numeric || !BaudRates().contains(invocation.baud)) {
            return Refuse(QStringLiteral("--baud %1 is not allowed; allowed: %2, auto")
                              .arg(baud, BaudRatesText()));
        }
    } else {
        invocation.baud = kDefaultBaud;
    }
    if (positional.isEmpty()) {
        return Refuse(QStringLiteral("no command given"));
    }
    invocation.command = positional.takeFirst();
    if (command == nullptr) {
        return Refuse(QStringLiteral("unknown command \"%1\"").arg(invocation.command));
    }
    invocation.arguments = positional;
    for (const QCommandLineOption& option : command->options) {
        if (parser.isSet(option)) {
            invocation.commandOptions.insert(option.names().first(), parser.value(option));
        }
    }
    // A last argument named "NAME..." takes one or more, one named "[NAME]" none or one.
    const QString last = command->arguments.isEmpty() ? QString() : command->arguments.last();
    const qsizetype given = invocation.arguments.size();
    const qsizetype named = command->arguments.size();
    const bool fits = last.endsWith(QStringLiteral("...")) ? given >= named
                      : last.startsWith(QChar(u'['))       ? given == named || given == named - 1
                                                           : given == named;
    if (!fits) {
        return Refuse(QStringLiteral("usage: tn26ctl [options] %1").arg(Usage(*command)));
    }
    if (!command->takesPorts && !invocation.ports.isEmpty()) {
        return Refuse(QStringLiteral("%1 talks to no unit: -p is not allowed with it")
                          .arg(invocation.command));
    }
    return {invocation, kAllSucceeded, QString()};
}

}  // namespace ctl
