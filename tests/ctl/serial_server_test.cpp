/*
 * Runs tn26ctl against serial ports reached over TCP, first through a real ser2net and then
 * through servers that refuse, stay silent or misbehave. In the ser2net tests a command passes
 * from the program over loopback to ser2net and through the rig's device to the virtual unit, so
 * the rig has to exist before the server that is given its device. Each run makes a connection of
 * its own, hence the wait for the device between runs. Exit statuses follow one scheme: 0 when the
 * units were served, 1 when one of them failed, 2 when the arguments were refused before a unit
 * heard anything.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTcpServer>
#include <QThread>

#include "ctl_rig.h"
#include "ser2net_server.h"
#include "support/hostile_server.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;
using ctltest::Ser2net;

// One virtual unit behind a real ser2net, reached through one of its two connections.
class ThroughSerialServer : public ::testing::TestWithParam<bool> {
  protected:
    // The parameter is true for RFC 2217 and false for raw TCP; the lambda that names the
    // instances below has to keep the same mapping.
    QString port() const { return GetParam() ? server.rfc2217Port() : server.rawPort(); }
    // tn26ctl through the server, once the previous run's connection has let go of the device.
    CtlRun run(const QStringList& arguments) const {
        server.waitUntilDeviceFree();
        return rig.run(arguments);
    }

    // Order of declaration matters: the rig is built first, so its device path exists when the
    // server is given it, and it is destroyed last, after the server that holds the device.
    CtlRig rig{{""}};
    Ser2net server{rig.devicePath(0)};
};

TEST_P(ThroughSerialServer, WriteReadAndCountAsOnALocalPort) {
    // The alarm 65535 is 0xFFFF, made of the byte value that Telnet uses as its escape, and the
    // text is not plain ASCII; both have to arrive unchanged on either connection.
    const QString profile = rig.writeFile(
        "p.json", R"({"pulses_per_revolution": 2048, "alarm_mm": 65535, "text": "站 1"})");
    const CtlRun write = run({"-p", port(), "write", profile});
    ASSERT_EQ(write.status, 0) << write.err.toStdString();
    // Looks at the unit itself and not at a read, so that an error made alike on the way out and
    // on the way back cannot cancel itself out.
    EXPECT_EQ(rig.sim(0).state().settings.pulses, 2048);
    EXPECT_EQ(rig.sim(0).state().text, u"站 1");

    const CtlRun read = run({"--json", "-p", port(), "read"});
    ASSERT_EQ(read.status, 0) << read.err.toStdString();
    // ASSERT and not EXPECT, since the next line indexes the list and must not be reached when it
    // is empty.
    ASSERT_EQ(read.jsonLines().size(), 1);
    const QJsonObject unit = read.jsonLines()[0];
    EXPECT_EQ(unit["port"].toString(), port());  // as given
    EXPECT_EQ(unit["settings"].toObject()["pulses_per_revolution"].toInt(), 2048);
    EXPECT_EQ(unit["settings"].toObject()["alarm_mm"].toInt(), 65535);

    // 0x00FFFF goes out and comes back with two data bytes 0xFF, which Telnet escapes.
    const CtlRun preset = run({"-p", port(), "preset", "65535"});
    ASSERT_EQ(preset.status, 0) << preset.err.toStdString();
    const CtlRun count = run({"--json", "-p", port(), "count"});
    ASSERT_EQ(count.status, 0) << count.err.toStdString();
    // value(0) gives an empty object when no line came; its count reads as 0, so the comparison
    // fails without an index out of range.
    EXPECT_EQ(count.jsonLines().value(0)["count"].toInteger(), 65535) << count.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(RawAndRfc2217, ThroughSerialServer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "rfc2217" : "raw"; });

// The rates the virtual unit's line was set to when the frames of one tn26ctl run came.
QList<int> LineRatesOfFrames(CtlRig& rig, const QStringList& arguments, CtlRun* run) {
    // Drops the frames of earlier runs, so that the rates collected belong to this run alone.
    rig.sim(0).clearReceived();
    *run = rig.run(arguments);
    // Keeps each rate once, in order of first appearance: several frames at 19200 give {19200}, a
    // change on the way gives two entries, and a run that sends nothing gives an empty list. A
    // comparison with a list of one rate therefore fails in both of the latter cases.
    QList<int> seen;
    for (const sim::Received& frame : rig.sim(0).received()) {
        if (!seen.contains(frame.lineBaud)) {
            seen << frame.lineBaud;
        }
    }
    return seen;
}

TEST(SerialServer, Rfc2217SetsTheUnitsLineToTheBaudGivenAndRawLeavesTheServersRate) {
    CtlRig rig({""});
    Ser2net server(rig.devicePath(0));
    // Neither rate is the server's own 9600, so a line that was merely left alone cannot pass, and
    // the second rate shows that the first one does not stick.
    for (const int baud : {19200, 4800}) {
        CtlRun run;
        server.waitUntilDeviceFree();
        const QList<int> rates = LineRatesOfFrames(
            rig, {"--baud", QString::number(baud), "-p", server.rfc2217Port(), "clear"}, &run);
        EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(rates, QList<int>{baud});
    }

    // The run before this one left the line at 4800. The raw connection has to find the configured
    // 9600 again and not the previous client's rate; the --baud it cannot pass on brings a
    // warning, not a failure.
    CtlRun raw;
    server.waitUntilDeviceFree();
    const QList<int> rates =
        LineRatesOfFrames(rig, {"--baud", "19200", "-p", server.rawPort(), "clear"}, &raw);
    EXPECT_EQ(raw.status, 0) << raw.out.toStdString() << raw.err.toStdString();
    EXPECT_EQ(rates, QList<int>{9600});  // as the server's configuration says
    EXPECT_TRUE(raw.err.contains("--baud does not apply to a tcp:// port"))
        << raw.err.toStdString();
}

TEST(SerialServer, RefusingAndSilentServersFailWithTheirReasonWhileTheRestGoOn) {
    CtlRig rig({""});
    rig.sim(0).setCount(5);
    // Accepts connections (the system does, unasked) but never says a word.
    QTcpServer silent;
    // Port 0 lets the system pick a free port, which serverPort() then tells. The server has to
    // live until the run is over: once it is destroyed, the connection would be refused instead of
    // left without an answer.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString mute = QStringLiteral("rfc2217://127.0.0.1:%1").arg(silent.serverPort());
    const QString closedRaw = ctltest::ClosedPort("tcp");
    const QString closedTelnet = ctltest::ClosedPort("rfc2217");

    const CtlRun run = rig.run(
        {"--json", "-p", QStringList{"COM1", closedRaw, closedTelnet, mute}.join(','), "count"});

    EXPECT_EQ(run.status, 1);
    const QList<QJsonObject> units = run.jsonLines();
    // One line for each port, in the order given, so the indexes below follow the list after -p:
    // the local unit, the two closed ports, the silent server.
    ASSERT_EQ(units.size(), 4) << run.out.toStdString();
    EXPECT_EQ(units[0]["count"].toInteger(), 5);
    EXPECT_EQ(units[1]["port"].toString(), closedRaw);
    EXPECT_EQ(units[1]["message"].toString(), "the serial server refused the connection");
    // Both schemes give the same reason, because the connection fails before either has anything
    // to say on it.
    EXPECT_EQ(units[2]["message"].toString(), "the serial server refused the connection");
    EXPECT_EQ(units[3]["message"].toString(),
              "the serial server did not complete the line settings (RFC 2217)");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(units[i]["error"].toString(), "network");
    }
}

// One misbehaving server among the ports: every command ends in time with that unit failed for
// its reason and the other unit served.
struct HostileCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* name;
    HostileServer::Behaviour behaviour;
    const char* scheme;
    // The "error" and "message" that the unit's JSON line has to carry, compared in full.
    const char* code;
    const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileServerAmongThePorts : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileServerAmongThePorts, EveryCommandEndsInTimeAndTheOtherUnitIsServed) {
    const HostileCase c = GetParam();
    CtlRig rig({""});
    HostileServer server(c.behaviour);
    const QString profile = rig.writeFile("p.json", R"({"text": "AB"})");
    // The local unit comes first, so units[0] below is the one that must be served and units[1]
    // the one behind the bad server.
    const QString ports = QStringLiteral("COM1,") + server.url(c.scheme);
    // One server takes the connections of all four commands in turn, so a command must also cope
    // with what follows an earlier failure.
    for (const QStringList& command : {QStringList{"count"}, QStringList{"detect"},
                                       QStringList{"read"}, QStringList{"write", profile}}) {
        QElapsedTimer clock;
        clock.start();
        const CtlRun run = rig.run(QStringList{"--json", "-p", ports} + command);
        // The issue's bound is 5 s; this one only proves that nothing hangs on a busy machine.
        EXPECT_LT(clock.elapsed(), 10000) << command.join(' ').toStdString();
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        const QList<QJsonObject> units = run.jsonLines();
        ASSERT_EQ(units.size(), 2) << run.out.toStdString();
        EXPECT_TRUE(units[0]["ok"].toBool()) << command.join(' ').toStdString();
        // Converted to std::string so that the text is compared; the case holds plain char
        // pointers.
        EXPECT_EQ(units[1]["error"].toString().toStdString(), c.code)
            << command.join(' ').toStdString();
        EXPECT_EQ(units[1]["message"].toString().toStdString(), c.message)
            << command.join(' ').toStdString();
    }
}

// A server that keeps the line settings from being completed ends as "network", one that ends the
// connection as "closed". Text received before the close is quoted in the message.
INSTANTIATE_TEST_SUITE_P(
    Servers, HostileServerAmongThePorts,
    ::testing::Values(
        HostileCase{"RepeatedOptionRequests", hostile::RepeatOptionRequests, "rfc2217", "network",
                    "the serial server did not complete the line settings (RFC 2217)"},
        HostileCase{"EndlessSubnegotiation", hostile::EndlessSubnegotiation, "rfc2217", "network",
                    "the serial server did not complete the line settings (RFC 2217)"},
        HostileCase{"ClosesAtOnce", hostile::CloseAtOnce, "tcp", "closed",
                    "the serial server closed the connection"},
        HostileCase{"Resets", hostile::Reset, "rfc2217", "closed",
                    "the serial server closed the connection"},
        HostileCase{"PortInUseText", hostile::PortInUse, "tcp", "closed",
                    "the serial server answered with text: \"Port already in use\", then closed "
                    "the connection"}),
    [](const auto& info) { return std::string(info.param.name); });

// The four spellings differ in host name, in the case of the scheme and in zeros within the
// address, yet lead to one endpoint. They have to be recognised as one port before anything
// connects.
TEST(SerialServer, OneServerUnderSeveralNamesIsServedOnce) {
    CtlRig rig({""});
    HostileServer server(hostile::Silent);
    const QString port = QString::number(server.port());
    const QStringList names{"tcp://127.0.0.1:" + port, "tcp://localhost:" + port,
                            "TCP://127.0.0.1:" + port, "tcp://127.000.000.001:" + port};
    const CtlRun run = rig.run({"--json", "-p", names.join(','), "count"});
    EXPECT_EQ(run.jsonLines().size(), 1) << run.out.toStdString();
    // The single output line would not show a second connection that was opened and dropped; the
    // server's own count does.
    EXPECT_EQ(server.accepted(), 1);
}

TEST(SerialServer, MalformedAddressesAreRefusedWithTheReason) {
    CtlRig rig({""});
    // 0 and 65536 lie just outside the range, and 99999999999 does not fit in 32 bits: it has to
    // be reported as out of range too, not wrapped to some other port.
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"tcp://127.0.0.1", "no port: the name ends with HOST:PORT"},
        {"rfc2217://:4001", "no host before the port"},
        {"tcp://127.0.0.1:0", "the port is outside 1 to 65535"},
        {"tcp://127.0.0.1:65536", "the port is outside 1 to 65535"},
        {"tcp://127.0.0.1:99999999999", "the port is outside 1 to 65535"},
        {"tcp://127.0.0.1:07003", "the port is written with a leading zero"},
        {"tcp://127.0.0.1:7003/x", "a path after the address: the name ends with HOST:PORT"},
    };
    for (const auto& c : cases) {
        const CtlRun run = rig.run({"-p", QStringLiteral("COM1,") + c.name, "count"});
        EXPECT_EQ(run.status, 2) << c.name;
        // Compares the whole of standard error, so a second message or a different wording fails
        // as well.
        EXPECT_EQ(run.err.trimmed(), QStringLiteral("tn26ctl: -p %1: not a valid serial server "
                                                    "address: %2")
                                         .arg(c.name, c.why))
            << c.name;
        // COM1 is valid and stands first in the list, yet it must hear nothing: the arguments are
        // checked as a whole before the first frame goes out.
        EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
    }
    // In a ports file, the line is named with the same reason.
    rig.writeFile("ports.txt", "COM1=" + rig.devicePath(0).toUtf8() + "\nCOM2=tcp://h:0\n");
    // Asks only for COM1, whose line is good. The run is refused all the same, because one bad
    // line makes the whole table unusable.
    const CtlRun file = rig.run({"-p", "COM1", "count"});
    EXPECT_EQ(file.status, 2);
    EXPECT_TRUE(
        file.err.contains("ports.txt:2: \"COM2=tcp://h:0\": not a valid serial server "
                          "address: the port is outside 1 to 65535"))
        << file.err.toStdString();
}

}  // namespace
