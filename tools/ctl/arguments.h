#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace ctl {

// Everything the command line said, checked.
struct Invocation {
    QStringList ports;  // the -p values as given
    QString portsFile;
    int baud = 9600;
    bool baudGiven = false;  // --baud was on the command line
    bool json = false;
    bool quiet = false;
    bool verbose = false;  // the line's trace on standard error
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

// The window's eleven baud rates, lowest first.
const QList<int>& BaudRates();

// "tn26ctl 1.65.0"
QString VersionText();

}  // namespace ctl
