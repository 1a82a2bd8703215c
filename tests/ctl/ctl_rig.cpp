/*
 * Runs tn26ctl as a separate process against virtual units and collects what it printed and how it
 * ended. The constructor starts one unit for each entry of the fault list and writes a ports file
 * that maps COM1, COM2 and so on to their links, which start() then passes to the program. Tests
 * that must act while the program runs call start() and Finish() themselves instead of run(). A
 * rig that cannot be set up aborts through qFatal.
 */
#include "ctl_rig.h"

#include <QFile>
#include <QJsonDocument>

namespace ctltest {

namespace {

constexpr int kRunLimitMs = 30000;

}  // namespace

QStringList CtlRun::lines() const {
    return out.split(QChar(u'\n'), Qt::SkipEmptyParts);
}

// A line that is not a JSON object becomes an empty object and is not dropped, so the size equals
// that of lines().
QList<QJsonObject> CtlRun::jsonLines() const {
    QList<QJsonObject> objects;
    for (const QString& line : lines()) {
        objects.append(QJsonDocument::fromJson(line.toUtf8()).object());
    }
    return objects;
}

// An empty fault means none, and bauds may be shorter than faults: a unit without an entry gets 0.
// With no faults at all the ports file is still written, but empty.
CtlRig::CtlRig(const std::vector<std::string>& faults, const std::vector<int>& bauds) {
    QByteArray portsFile;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const int index = static_cast<int>(i);
        sim::VirtualUnit::Options options;
        options.linkPath = devicePath(index).toStdString();
        options.fault = *sim::Fault::Parse(faults[i].empty() ? "none" : faults[i]);
        options.baud = i < bauds.size() ? bauds[i] : 0;
        sims_.push_back(std::make_unique<sim::VirtualUnit>(options));
        std::string error;
        if (!sims_.back()->start(&error)) {
            qFatal("the virtual unit did not start: %s", error.c_str());
        }
        portsFile += QStringLiteral("COM%1=%2\n").arg(index + 1).arg(devicePath(index)).toUtf8();
    }
    writeFile(QStringLiteral("ports.txt"), portsFile);
}

CtlRig::~CtlRig() {
    for (auto& sim : sims_) {
        sim->stop();
    }
}

QString CtlRig::portsFile() const {
    return dir_.filePath(QStringLiteral("ports.txt"));
}

QString CtlRig::devicePath(int index) const {
    return dir_.filePath(QStringLiteral("tty%1").arg(index + 1));
}

QString CtlRig::writeFile(const QString& name, const QByteArray& content) const {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// The wrapper's words come before the program, so its first word is what gets started and tn26ctl
// with its arguments becomes the wrapper's own arguments. prepare runs before the start, while the
// process can still be configured.
std::unique_ptr<QProcess> CtlRig::start(const QStringList& arguments, const QStringList& wrapper,
                                        const std::function<void(QProcess&)>& prepare) const {
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(dir_.path());
    if (prepare) {
        prepare(*process);
    }
    // The rig's table, given as a user would give a table of their own: without it, tn26ctl
    // would read the window's, beside the program in the build folder.
    const QStringList command =
        wrapper +
        QStringList{QStringLiteral(TN26CTL_PROGRAM), QStringLiteral("--ports-file"), portsFile()} +
        arguments;
    process->start(command.first(), command.mid(1));
    if (!process->waitForStarted()) {
        qFatal("tn26ctl did not start: %s", qPrintable(process->errorString()));
    }
    return process;
}

CtlRun CtlRig::run(const QStringList& arguments) const {
    const std::unique_ptr<QProcess> process = start(arguments);
    return Finish(*process);
}

// Returns only output not read before, so a caller that has already taken some must add it back.
// After the time limit the process is killed and a default CtlRun comes back, without its output.
CtlRun Finish(QProcess& process) {
    CtlRun run;
    if (!process.waitForFinished(kRunLimitMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit = process.exitStatus();
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool ReceivedNothing(const sim::VirtualUnit& unit) {
    return unit.received().empty();
}

}  // namespace ctltest
