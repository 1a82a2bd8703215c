#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "arguments.h"

namespace device {
class Unit;
}

namespace ctl {

// A command that starts one exchange on each unit and says, in its words, that it ended well.
struct UnitAction {
    QString doing;  // for the progress line: "clearing"
    QString done;   // "cleared"
    bool (*start)(device::Unit& unit) = nullptr;
};

// One command: its name, the names of its arguments ("NAME..." one or more, "[NAME]" optional,
// last), one line of help, what it does and the options of its own, which may come among its
// arguments ("preview PROFILE -o FILE"). Each returns
// the exit status: 0 every unit succeeded, 1 some unit failed, 2 bad usage or input.
struct CommandSpec {
    QString name;
    QStringList arguments{};
    QString summary;
    int (*run)(const Invocation& invocation) = nullptr;
    // Its own options, taken wherever they stand among the words as the global ones are.
    QList<QCommandLineOption> options{};
    QStringList requiredOptions{};  // the first names of the options that must be given
    bool takesPorts = true;         // false: -p is refused, the command talks to no unit
    // How --help shows it, where the names alone do not say it; else made of the names.
    QString usage{};
    UnitAction action{};  // run by ActionCommand
};

const std::vector<CommandSpec>& Commands();
const CommandSpec* FindCommand(const QString& name);

constexpr int kAllSucceeded = 0;
constexpr int kSomeUnitFailed = 1;
constexpr int kBadUsage = 2;

}  // namespace ctl
