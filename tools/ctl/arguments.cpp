#include "arguments.h"

#include <QCommandLineParser>

#include "command_table.h"

namespace ctl {

namespace {

// "preview PROFILE [-o FILE]"
QString Usage(const CommandSpec& command) {
    QStringList words = QStringList{command.name} + command.arguments;
    for (const QCommandLineOption& option : command.options) {
        const QString name = option.names().first();
        const QString flag = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        words << QStringLiteral("[%1]").arg(
            option.valueName().isEmpty() ? flag : flag + QChar(u' ') + option.valueName());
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
        "\nExit status: 0 every unit succeeded, 1 some unit failed, 2 bad usage or a bad\n"
        "profile (and then nothing is sent). Options go before the command.\n");
    return text;
}

ParsedArguments Refuse(const QString& message) {
    return {std::nullopt, kBadUsage,
            QStringLiteral("tn26ctl: %1\nTry 'tn26ctl --help'.").arg(message)};
}

}  // namespace

const QList<int>& BaudRates() {
    static const QList<int> rates{300,   600,   1200,  2400,   4800,  9600,
                                  19200, 38400, 57600, 115200, 230400};
    return rates;
}

ParsedArguments ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures overlay units over their serial ports, many at once."));
    // A command's own arguments may start with "-" (preset -500).
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption port(
        {QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("A device path (/dev/ttyUSB0), COMn, tcp://HOST:PORT or rfc2217://HOST:PORT "
                       "(a serial server); repeat it or give a comma-separated list for several "
                       "units, served at the same time."),
        QStringLiteral("PORT"));
    const QCommandLineOption portsFile(
        QStringLiteral("ports-file"),
        QStringLiteral("The COMn table (\"COM3=/dev/ttyUSB0\" lines); default: ports.txt in the "
                       "current directory if there is one, then the system's serial devices."),
        QStringLiteral("FILE"));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("One of the window's eleven rates, 300 to 230400; "
                                                 "default 9600. A tcp:// port keeps the "
                                                 "server's rate."),
                                  QStringLiteral("RATE"), QStringLiteral("9600"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("One JSON object per unit on standard output."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("No progress on standard error."));
    parser.addOptions({help, port, portsFile, baud, json, quiet});
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("See below."),
                                 QStringLiteral("COMMAND [ARGUMENTS]"));

    if (!parser.parse(arguments)) {
        return Refuse(parser.errorText());
    }
    if (parser.isSet(help)) {
        return {std::nullopt, kAllSucceeded, HelpText(parser)};
    }
    Invocation invocation;
    invocation.ports = parser.values(port);
    invocation.portsFile = parser.value(portsFile);
    invocation.json = parser.isSet(json);
    invocation.quiet = parser.isSet(quiet);
    bool numeric = false;
    invocation.baud = parser.value(baud).toInt(&numeric);
    invocation.baudGiven = parser.isSet(baud);
    if (!numeric || !BaudRates().contains(invocation.baud)) {
        QStringList rates;
        for (int rate : BaudRates()) {
            rates << QString::number(rate);
        }
        return Refuse(QStringLiteral("--baud %1 is not allowed; allowed: %2")
                          .arg(parser.value(baud), rates.join(QStringLiteral(", "))));
    }
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        return Refuse(QStringLiteral("no command given"));
    }
    invocation.command = positional.takeFirst();
    invocation.arguments = positional;
    const CommandSpec* command = FindCommand(invocation.command);
    if (command == nullptr) {
        return Refuse(QStringLiteral("unknown command \"%1\"").arg(invocation.command));
    }
    if (!command->options.isEmpty()) {
        QCommandLineParser own;
        own.addOptions(command->options);
        if (!own.parse(QStringList{invocation.command} + invocation.arguments)) {
            return Refuse(QStringLiteral("%1: %2").arg(invocation.command, own.errorText()));
        }
        invocation.arguments = own.positionalArguments();
        for (const QCommandLineOption& option : command->options) {
            if (own.isSet(option)) {
                invocation.commandOptions.insert(option.names().first(), own.value(option));
            }
        }
    }
    if (invocation.arguments.size() != command->arguments.size()) {
        return Refuse(QStringLiteral("usage: tn26ctl [options] %1").arg(Usage(*command)));
    }
    return {invocation, kAllSucceeded, QString()};
}

}  // namespace ctl
