/*
 * Checks how a port and its device become the name of a profile file, first on a table of names
 * and then by reading two units into one folder. The mapping must never give two ports the same
 * name, since the second profile would then replace the first without a word.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "ctl/unit_file_name.h"
#include "ctl_rig.h"
#include "sim/virtual_unit.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// Ports that end alike, or differ only where a plain mapping would lose the difference, get
// names of their own; a COM number keeps its short name.
TEST(UnitFileName, NoTwoPortsShareAName) {
    // A slash becomes an underscore, so a real underscore has to be escaped: /a_b/c gives a%5Fb_c
    // and /a/b_c gives a_b%5Fc, where plain replacement would give a_b_c for both. The path /COM3
    // has its first letter escaped to stay apart from the port COM3.
    const struct {
        QString port;
        QString device;
        QString name;
    } cases[] = {
        {"COM3", "/dev/ttyUSB0", "COM3.json"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0", "dev_ttyUSB0.json"},
        {"a/u1", "/work/a/u1", "work_a_u1.json"},
        {"b/u1", "/work/b/u1", "work_b_u1.json"},
        {"/a_b/c", "/a_b/c", "a%5Fb_c.json"},
        {"/a/b_c", "/a/b_c", "a_b%5Fc.json"},
        {"/COM3", "/COM3", "%43OM3.json"},
        {"/.u", "/.u", "%2Eu.json"},
        {"/x/my unit", "/x/my unit", "x_my%20unit.json"},
        {"tcp://10.0.0.7:4001", "tcp://10.0.0.7:4001", "tcp%3A__10.0.0.7%3A4001.json"},
        {"/x/\u202eu", "/x/\u202eu", "x_%E2%80%AEu.json"},
        {"/x/车", "/x/车", "x_车.json"},
    };
    QSet<QString> names;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.toStdString());
        const QString name = ctl::UnitFileName(c.port, c.device);
        EXPECT_EQ(name, c.name);
        names.insert(name);
    }
    // The set drops duplicates, so its size reaches the number of cases only if the names all
    // differ.
    EXPECT_EQ(names.size(), static_cast<qsizetype>(std::size(cases)));
}

// Two units whose links have the same last name: each profile in a file of its own, each line
// naming its file, nothing overwritten.
TEST(Read, UnitsWhoseNamesEndAlikeGetAFileEach) {
    CtlRig rig({});
    std::vector<std::unique_ptr<sim::VirtualUnit>> units;
    for (const QString folder : {"a", "b"}) {
        ASSERT_TRUE(QDir(rig.dir()).mkdir(folder));
        sim::VirtualUnit::Options options;
        options.linkPath = (rig.dir() + "/" + folder + "/u1").toStdString();
        units.push_back(std::make_unique<sim::VirtualUnit>(options));
        std::string error;
        ASSERT_TRUE(units.back()->start(&error)) << error;
    }
    const protocol::SettingsValues first = sim::FactorySettings();
    protocol::SettingsValues second = first;
    // Makes the two profiles differ whatever the factory row is: 4 becomes 5, any other row
    // becomes 4.
    second.timeRow = first.timeRow == 4 ? 5 : 4;
    units[1]->setSettings(second);

    const QString out = rig.dir() + "/out";
    const CtlRun read = rig.run({"-q", "-p", "a/u1,b/u1", "read", "--output-dir", out});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    const QStringList files = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    const QStringList lines = read.lines();
    ASSERT_EQ(lines.size(), 2) << read.out.toStdString();
    for (int i = 0; i < 2; ++i) {
        // "ab"[i] is the folder's letter. The ports were given as relative paths, but the file is
        // named after the full device path.
        const QString path = out + "/" + ctl::UnitFileName("", rig.dir() + "/" + "ab"[i] + "/u1");
        EXPECT_TRUE(lines[i].endsWith("read into " + path)) << lines[i].toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object()["time_row"].toInt(),
                  (i == 0 ? first : second).timeRow);
    }
}

}  // namespace
