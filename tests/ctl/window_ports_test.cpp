#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ctl_rig.h"
#include "support/locked_folder.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// tn26ctl copied into a folder of its own, as the package installs it beside the window, with a
// data folder of its own for the user; run from the rig's folder, whose ports.txt must not
// count.
struct Installed {
    QTemporaryDir root;
    QString bin = root.filePath(QStringLiteral("bin"));
    QString data = root.filePath(QStringLiteral("data"));
    QString program = bin + QStringLiteral("/tn26ctl");

    Installed() {
        QDir().mkpath(bin);
        if (!QFile::copy(QStringLiteral(TN26CTL_PROGRAM), program)) {
            qFatal("cannot copy tn26ctl");
        }
    }

    void write(const QString& path, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
    }

    CtlRun run(const CtlRig& rig, const QStringList& arguments) const {
        QProcess process;
        process.setWorkingDirectory(rig.dir());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        return ctltest::Finish(process);
    }
};

// COMn means in tn26ctl what it means in the window: the window's ports.txt beside the program,
// wherever the shell stands; --ports-file still wins.
TEST(WindowPortTable, BesideTheProgramItIsReadFromAnyFolderAndAGivenFileWins) {
    CtlRig rig({"", ""});
    rig.writeFile("ports.txt", "COM4=/dev/tn26-not-this-one\n");
    const Installed installed;
    installed.write(installed.bin + "/ports.txt", ("COM4=" + rig.devicePath(0) + "\n").toUtf8());

    const CtlRun count = installed.run(rig, {"-p", "COM4", "count"});
    EXPECT_EQ(count.status, 0) << count.out.toStdString() << count.err.toStdString();
    EXPECT_EQ(count.lines(), QStringList{"COM4 " + rig.devicePath(0) +
                                         "  count 0, distance +000.000m (1km range, assumed)"});

    const CtlRun ports = installed.run(rig, {"ports"});
    EXPECT_EQ(ports.status, 0);
    ASSERT_FALSE(ports.lines().isEmpty());
    EXPECT_EQ(ports.lines().first(), "# COM numbers from " + installed.bin +
                                         "/ports.txt, then the system's serial devices");

    const QString given = rig.writeFile("given.txt", ("COM4=" + rig.devicePath(1)).toUtf8());
    const CtlRun chosen = installed.run(rig, {"--ports-file", given, "-p", "COM4", "count"});
    EXPECT_EQ(chosen.lines(), QStringList{"COM4 " + rig.devicePath(1) +
                                          "  count 0, distance +000.000m (1km range, assumed)"});
}

// A program folder that takes no files (an installed program): the window keeps its files in the
// user's data folder, and tn26ctl reads the table there without creating anything.
TEST(WindowPortTable, InTheUsersDataFolderWhenTheProgramsFolderTakesNoFiles) {
    CtlRig rig({""});
    const Installed installed;
    testsupport::LockedFolder locked(installed.bin);
    if (!locked.locked()) {
        GTEST_SKIP() << "the folder cannot be locked for this user";
    }
    const QString folder = installed.data + "/tn26-config";

    const CtlRun none = installed.run(rig, {"ports"});
    EXPECT_EQ(none.status, 0);
    ASSERT_FALSE(none.lines().isEmpty());
    EXPECT_EQ(none.lines().first(),
              "# COM numbers from the system's serial devices (no " + folder + "/ports.txt)");
    EXPECT_FALSE(QFileInfo::exists(installed.data)) << "tn26ctl created the data folder";

    installed.write(folder + "/ports.txt", ("COM6=" + rig.devicePath(0) + "\n").toUtf8());
    const CtlRun count = installed.run(rig, {"-p", "COM6", "count"});
    EXPECT_EQ(count.status, 0) << count.err.toStdString();
    EXPECT_EQ(count.lines(), QStringList{"COM6 " + rig.devicePath(0) +
                                         "  count 0, distance +000.000m (1km range, assumed)"});
}

// The window's table is read as the window reads it: a FIFO there is refused, named, rather than
// waited on.
TEST(WindowPortTable, AFifoInItsPlaceIsRefusedNamingIt) {
    CtlRig rig({""});
    const Installed installed;
    const QString ports = installed.bin + "/ports.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(ports).constData(), 0644), 0);
    const CtlRun run = installed.run(rig, {"-p", "COM1", "count"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(ports + ": cannot be read: it is a FIFO"))
        << run.err.toStdString();
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

}  // namespace
