/*
 * Checks how a port table is built and how it changes while devices come and go. Text lines are
 * parsed into numbered entries, merge() joins these with the devices the system reports, and
 * addDevice() and removeDevice() then apply plugs and unplugs. Many checks flatten the table to
 * "number=path" text, so that one comparison covers numbers, paths and order. Replay() runs a list
 * of steps against one table, so each step depends on the claims and entries left by those before
 * it.
 */
#include "link/port_table.h"

#include <gtest/gtest.h>

namespace {

using seriallink::PortDevice;
using seriallink::PortTable;
using seriallink::SystemPort;

// Keeps the list's own order and joins with one space; an empty list gives "". The path is filled
// in last, so a percent sign in it cannot be taken for a place marker.
QString Numbered(const QList<PortDevice>& devices) {
    QStringList parts;
    for (const PortDevice& device : devices) {
        parts << QStringLiteral("%1=%2").arg(device.number).arg(device.devicePath);
    }
    return parts.join(QLatin1Char(' '));
}

struct FileCase {
    const char* name;
    // A byte array rather than a C string, because the "binary" case starts with a zero byte and
    // needs its length given.
    QByteArray content;
    const char* expected;  // "number=path" entries
};

class PortsFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(PortsFile, Parses) {
    EXPECT_EQ(Numbered(PortTable::parsePortsFile(GetParam().content)),
              QString::fromUtf8(GetParam().expected));
}

// An empty expectation means that every line was dropped. Numbers run from 1 to 20, written
// without sign, space or leading zero. In "first_wins" a repeated path is refused as well as a
// repeated number: COM2=/dev/a is dropped because COM1 already holds /dev/a, and 2 stays unused.
INSTANTIATE_TEST_SUITE_P(
    Lines, PortsFile,
    ::testing::Values(
        FileCase{"plain", "COM3=/dev/ttyUSB0\n", "3=/dev/ttyUSB0"},
        FileCase{"serial_servers", "COM5=tcp://10.0.0.7:4001\nCOM6=rfc2217://srv:4002\n",
                 "5=tcp://10.0.0.7:4001 6=rfc2217://srv:4002"},
        FileCase{"crlf_and_spaces", "  COM1 = /tmp/tn26 \r\nCOM20=/dev/ttyS0\r\n",
                 "1=/tmp/tn26 20=/dev/ttyS0"},
        FileCase{"comments_and_blanks", "# ports\n\n   \nCOM2=/dev/a\n#COM4=/dev/b\n", "2=/dev/a"},
        FileCase{"lower_case_name", "com5=/dev/c", "5=/dev/c"},
        FileCase{"out_of_range", "COM0=/dev/a\nCOM21=/dev/b\nCOM-1=/dev/c\nCOM7=/dev/d",
                 "7=/dev/d"},
        FileCase{"malformed",
                 "COM=/dev/a\nCOM03=/dev/b\nCOM 3=/dev/c\nCOM3\nCOM3=\nPORT3=/dev/d\n"
                 "COM3x=/dev/e\n=/dev/f\nCOM+3=/dev/g",
                 ""},
        FileCase{"first_wins", "COM1=/dev/a\nCOM1=/dev/b\nCOM2=/dev/a\nCOM3=/dev/c",
                 "1=/dev/a 3=/dev/c"},
        FileCase{"binary", QByteArray("\x00\xff=\x01\nCOM4=/dev/\xe4\xb8\xad\n\x00", 18),
                 "4=/dev/中"}),
    [](const auto& info) { return std::string(info.param.name); });

// Number 2 is taken by the named entry, so the others fill 1, 3, 4 and 5. Digits in a path sort by
// value: ttyS2 comes before ttyS10.
TEST(PortTable, SystemDevicesTakeTheFreeNumbersInAStableOrder) {
    const QList<PortDevice> named{{2, "/dev/ttyNamed", QString()}};
    const QList<SystemPort> system{
        {"/dev/ttyUSB1", "adapter B", "usb-B-if00-port0"},
        {"/dev/ttyS10", "", ""},
        {"/dev/ttyNamed", "named adapter", ""},
        {"/dev/ttyUSB0", "adapter A", "usb-A-if00-port0"},
        {"/dev/ttyS2", "", ""},
    };
    const PortTable table = PortTable::merge(named, system);
    EXPECT_EQ(Numbered(table.devices()),
              "1=/dev/ttyS2 2=/dev/ttyNamed 3=/dev/ttyS10 4=/dev/ttyUSB0 5=/dev/ttyUSB1");
    // The named entry came without a description; it takes the one from the system's entry with
    // the same path, which gets no second number.
    EXPECT_EQ(table.device(2)->description, "named adapter");
    EXPECT_EQ(table.device(4)->description, "adapter A");
    EXPECT_FALSE(table.device(6).has_value());

    // Listing order does not matter.
    QList<SystemPort> reversed(system.rbegin(), system.rend());
    EXPECT_EQ(Numbered(PortTable::merge(named, reversed).devices()), Numbered(table.devices()));
}

// Windows numbers its ports itself: COM7 stays COM7, unless the file gave 7 to another line, and
// a port beyond COM20 is left out.
TEST(PortTable, APortTheSystemNumbersKeepsItsNumber) {
    // The last value is the system's own number, 0 for none. ttyUSB0 therefore takes the lowest
    // number left, which is 1.
    const QList<SystemPort> system = {
        {"COM7", "\\Device\\Serial0", "", 7},
        {"COM2", "\\Device\\Serial1", "", 2},
        {"COM21", "", "", 21},
        {"/dev/ttyUSB0", "", "", 0},
    };
    EXPECT_EQ(Numbered(PortTable::merge({}, system).devices()), "1=/dev/ttyUSB0 2=COM2 7=COM7");
    // COM7 loses its number to the file's line and is left out; it does not move to 3, though that
    // is free.
    EXPECT_EQ(Numbered(PortTable::merge({{7, "tcp://host:4001", QString()}}, system).devices()),
              "1=/dev/ttyUSB0 2=COM2 7=tcp://host:4001");
}

TEST(PortTable, NoMoreThanTwentyNumbers) {
    QList<SystemPort> system;
    for (int i = 0; i < 25; ++i) {
        system.append(SystemPort{QStringLiteral("/dev/ttyACM%1").arg(i), QString(), QString()});
    }
    // With 20 taken, the 25 devices compete for 1 to 19, so ttyACM19 to ttyACM24 get nothing.
    // Plain text order would put ttyACM3 at 19 instead of ttyACM18.
    const PortTable table = PortTable::merge({{20, "/dev/ttyX", QString()}}, system);
    ASSERT_EQ(table.devices().size(), 20);
    EXPECT_EQ(table.device(1)->devicePath, "/dev/ttyACM0");
    EXPECT_EQ(table.device(19)->devicePath, "/dev/ttyACM18");
    EXPECT_EQ(table.device(20)->devicePath, "/dev/ttyX");
}

// One plug or unplug and what it must leave behind: the change reported ("+3=/dev/ttyUSB0",
// "-3=/dev/ttyUSB0", "" for none) and the whole table after it.
struct PlugStep {
    char action;  // '+' plugged in, '-' pulled out
    SystemPort port;
    // Both texts are borrowed pointers. One taken from qPrintable() lasts only to the end of the
    // full expression, so such steps must be written inside the Replay() call itself.
    const char* change;
    const char* table;
};

// No change gives a null string, which compares equal to the "" in a step.
QString ChangeText(const std::optional<seriallink::PortChange>& change) {
    if (!change) {
        return QString();
    }
    const QChar sign = change->kind == seriallink::PortChange::Kind::Appeared ? '+' : '-';
    return sign + Numbered({change->device});
}

// Takes the table by value: the steps build on each other in this copy and the caller's table
// stays as it was.
void Replay(PortTable table, const QList<PlugStep>& steps) {
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const PlugStep& step = steps[i];
        SCOPED_TRACE(QStringLiteral("step %1: %2%3")
                         .arg(i + 1)
                         .arg(QLatin1Char(step.action))
                         .arg(step.port.devicePath)
                         .toStdString());
        // Any action other than '+' counts as a removal.
        const auto change =
            step.action == '+' ? table.addDevice(step.port) : table.removeDevice(step.port);
        EXPECT_EQ(ChangeText(change), QString::fromUtf8(step.change));
        EXPECT_EQ(Numbered(table.devices()), QString::fromUtf8(step.table));
    }
}

// These give path, description and by-id name but no system number, so the table picks one.
const SystemPort kAdapterA{"/dev/ttyUSB0", "adapter A", "usb-A-if00-port0"};
const SystemPort kAdapterB{"/dev/ttyUSB1", "adapter B", "usb-B-if00-port0"};
const SystemPort kAdapterC{"/dev/ttyUSB2", "adapter C", "usb-C-if00-port0"};

TEST(PortTablePlugging, PresentNumbersStayAndAReturningAdapterGetsItsNumberBack) {
    const PortTable start =
        PortTable::merge({{2, "/dev/ttyNamed", QString()}}, {kAdapterA, kAdapterB});
    ASSERT_EQ(Numbered(start.devices()), "1=/dev/ttyUSB0 2=/dev/ttyNamed 3=/dev/ttyUSB1");
    // Adapter A comes back under another device path: its by-id name is what counts.
    const SystemPort aElsewhere{"/dev/ttyUSB7", "adapter A", "usb-A-if00-port0"};
    // Adapter C gets 4 although 1 is free, because 1 is still kept for adapter A. Removing a
    // device the table does not know reports no change.
    Replay(start,
           {
               {'-', kAdapterA, "-1=/dev/ttyUSB0", "2=/dev/ttyNamed 3=/dev/ttyUSB1"},
               {'+', kAdapterC, "+4=/dev/ttyUSB2", "2=/dev/ttyNamed 3=/dev/ttyUSB1 4=/dev/ttyUSB2"},
               {'+', aElsewhere, "+1=/dev/ttyUSB7",
                "1=/dev/ttyUSB7 2=/dev/ttyNamed 3=/dev/ttyUSB1 4=/dev/ttyUSB2"},
               {'-',
                {"/dev/ttyUnknown", "", ""},
                "",
                "1=/dev/ttyUSB7 2=/dev/ttyNamed 3=/dev/ttyUSB1 4=/dev/ttyUSB2"},
           });
}

TEST(PortTablePlugging, TheSameAdaptersGetTheSameNumbersWhateverOrderTheyReturnIn) {
    // Without a by-id name, the device path alone has to bring the number back.
    const SystemPort noPersistentName{"/dev/ttyS4", "", ""};
    const PortTable start = PortTable::merge({}, {kAdapterA, kAdapterB, noPersistentName});
    ASSERT_EQ(Numbered(start.devices()), "1=/dev/ttyS4 2=/dev/ttyUSB0 3=/dev/ttyUSB1");
    // The table runs empty in between, yet B returns to 3 while 1 and 2 are free. The last step
    // still reports "+2" for a device already present, so a reported change does not prove that
    // the table grew.
    Replay(
        start,
        {
            {'-', kAdapterA, "-2=/dev/ttyUSB0", "1=/dev/ttyS4 3=/dev/ttyUSB1"},
            {'-', noPersistentName, "-1=/dev/ttyS4", "3=/dev/ttyUSB1"},
            {'-', kAdapterB, "-3=/dev/ttyUSB1", ""},
            {'+', kAdapterB, "+3=/dev/ttyUSB1", "3=/dev/ttyUSB1"},
            {'+', kAdapterA, "+2=/dev/ttyUSB0", "2=/dev/ttyUSB0 3=/dev/ttyUSB1"},
            {'+', noPersistentName, "+1=/dev/ttyS4", "1=/dev/ttyS4 2=/dev/ttyUSB0 3=/dev/ttyUSB1"},
            // A second event for a present device changes nothing.
            {'+', kAdapterA, "+2=/dev/ttyUSB0", "1=/dev/ttyS4 2=/dev/ttyUSB0 3=/dev/ttyUSB1"},
        });
}

// Removing a file entry's device reports a change but leaves the entry listed. Adapter B therefore
// gets 2, not the 1 of the absent ttyNamed. Entry 5 is found by the by-id name at the end of its
// path, and the change carries the entry's path, not the event's.
TEST(PortTablePlugging, FileEntriesKeepTheirNumbersWhileTheirDeviceIsAway) {
    const PortTable start = PortTable::merge(
        PortTable::parsePortsFile("COM1=/dev/ttyNamed\nCOM5=/dev/serial/by-id/usb-C-if00-port0\n"),
        {{"/dev/ttyNamed", "named adapter", ""}});
    const QString entries = "1=/dev/ttyNamed 5=/dev/serial/by-id/usb-C-if00-port0";
    ASSERT_EQ(Numbered(start.devices()), entries);
    // The by-id link of the file's entry is gone once its adapter is: the event's name matches.
    Replay(start,
           {
               {'-', kAdapterC, "-5=/dev/serial/by-id/usb-C-if00-port0", qPrintable(entries)},
               {'-', {"/dev/ttyNamed", "", ""}, "-1=/dev/ttyNamed", qPrintable(entries)},
               {'+', kAdapterB, "+2=/dev/ttyUSB1",
                "1=/dev/ttyNamed 2=/dev/ttyUSB1 "
                "5=/dev/serial/by-id/usb-C-if00-port0"},
               {'+', kAdapterC, "+5=/dev/serial/by-id/usb-C-if00-port0",
                "1=/dev/ttyNamed 2=/dev/ttyUSB1 5=/dev/serial/by-id/usb-C-if00-port0"},
           });
}

TEST(PortTablePlugging, NumbersKeptForAbsentAdaptersGiveWayOnlyWhenNoOtherIsFree) {
    QList<SystemPort> twenty;
    for (int i = 0; i < 20; ++i) {
        // Padded to two digits, so index i lands on number i + 1: ttyACM06 is COM7.
        twenty.append(SystemPort{QStringLiteral("/dev/ttyACM%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QString(), QString()});
    }
    PortTable table = PortTable::merge({}, twenty);
    ASSERT_EQ(table.devices().size(), 20);
    // All twenty numbers are in use by present devices, so a newcomer is turned away.
    EXPECT_FALSE(table.addDevice(kAdapterA).has_value());

    ASSERT_TRUE(table.removeDevice(twenty[6]));   // COM7 kept for ttyACM06
    ASSERT_TRUE(table.removeDevice(twenty[2]));   // COM3 kept for ttyACM02
    ASSERT_TRUE(table.removeDevice(twenty[19]));  // COM20 kept for ttyACM19
    // Its own claim first, though a lower number is free.
    EXPECT_EQ(ChangeText(table.addDevice(twenty[6])), "+7=/dev/ttyACM06");
    // Every free number is claimed: the lowest claim gives way to a newcomer.
    EXPECT_EQ(ChangeText(table.addDevice(kAdapterA)), "+3=/dev/ttyUSB0");
    // Its claim on 3 went to adapter A, so it now counts as a newcomer and takes 20, the last
    // number free. That ends ttyACM19's claim and fills the table again.
    EXPECT_EQ(ChangeText(table.addDevice(twenty[2])), "+20=/dev/ttyACM02");
    EXPECT_FALSE(table.addDevice(twenty[19]).has_value());
}

TEST(PortToolTip, PathAndDescription) {
    EXPECT_EQ(seriallink::PortToolTip({1, "/dev/ttyUSB0", "FT232R USB UART"}),
              QStringLiteral("/dev/ttyUSB0 — FT232R USB UART"));
    // An empty description leaves the path alone, without the dash.
    EXPECT_EQ(seriallink::PortToolTip({1, "/tmp/tn26", ""}), "/tmp/tn26");
}

}  // namespace
