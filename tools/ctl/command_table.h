#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "arguments.h"

namespace ctl {

// One command: its name, the names of its arguments, one line of help and what it does. Each
// returns the exit status: 0 every unit succeeded, 1 some unit failed, 2 bad usage or input.
struct CommandSpec {
    QString name;
    QStringList arguments;
    QString summary;
    int (*run)(const Invocation& invocation);
};

const std::vector<CommandSpec>& Commands();
const CommandSpec* FindCommand(const QString& name);

constexpr int kAllSucceeded = 0;
constexpr int kSomeUnitFailed = 1;
constexpr int kBadUsage = 2;

}  // namespace ctl
