#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace ctl {

// The rate without --baud.
constexpr int kDefaultBaud = 9600;

// Everything the command line said, checked.
struct Invocation {
    QStringList ports;  // the -p values as given
    QString portsFile;
    int baud = 9600;
    bool baudGiven = false;  // --baud was on the command line
    bool findRate = false;   // --baud auto: each unit's rate found before the command
    bool json = false;
    bool quiet = false;
    bool progress = false;  // progress lines even when standard error is no terminal
    bool verbose = false;   // the line's trace on standard error
    QString command;
    QStringList arguments;  // the command's own arguments
    // The command's own options that were given: first name -> value ("" for a switch).
    QHash<QString, QString> commandOptions;
};

struct ParsedArguments {
    std::optional<Invocation> invocation;  // empty: end now with `status` after `message`
    int status = 0;
    QString message;  // for standard output when `status` is 0 (help), else for standard error
};

ParsedArguments ParseArguments(const QStringList& arguments);

// The window's eleven baud rates, lowest first; and as words: "300, 600, ... 230400".
const QList<int>& BaudRates();
QString BaudRatesText();

// "tn26ctl 1.65.0"
QString VersionText();

}  // namespace ctl
