#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/virtual_unit.h"

namespace ctltest {

// How one run of tn26ctl ended.
struct CtlRun {
    QProcess::ExitStatus exit = QProcess::CrashExit;
    int status = -1;
    QString out;
    QString err;

    QStringList lines() const;             // standard output, line by line
    QList<QJsonObject> jsonLines() const;  // standard output as --json objects
};

// Virtual units on pseudo-terminals in a temporary directory, named COM1..COMn by a ports.txt
// there; tn26ctl runs as a program in that directory with that file as its COMn table
// (--ports-file, which a later --ports-file of the test's own replaces).
class CtlRig {
  public:
    // One unit per entry: its fault ("" for none); and the rate each unit's line runs at, where
    // given (else any).
    explicit CtlRig(const std::vector<std::string>& faults, const std::vector<int>& bauds = {});
    ~CtlRig();

    sim::VirtualUnit& sim(int index) { return *sims_[static_cast<std::size_t>(index)]; }
    QString devicePath(int index) const;  // the link of unit `index` (COM index + 1)
    QString writeFile(const QString& name, const QByteArray& content) const;  // its path
    QString portsFile() const;

    QString dir() const { return dir_.path(); }

    CtlRun run(const QStringList& arguments) const;
    // Starts tn26ctl and leaves it running; `wrapper` runs it ({"prlimit", "--nofile=64"}), and
    // `prepare` sets the process up before the start (its output file).
    std::unique_ptr<QProcess> start(const QStringList& arguments, const QStringList& wrapper = {},
                                    const std::function<void(QProcess&)>& prepare = {}) const;

  private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<sim::VirtualUnit>> sims_;
};

CtlRun Finish(QProcess& process);

// True when the unit received nothing at all.
bool ReceivedNothing(const sim::VirtualUnit& unit);

}  // namespace ctltest
