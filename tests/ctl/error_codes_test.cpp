/*
 * Keeps the error codes and the permission advice in step with what users and scripts read. One
 * test collects codes from the port table, from made-up exchange outcomes and from a short list,
 * and looks each up in the table of docs/command-line.md. Another runs the program to see that a
 * refused profile is reported as JSON before a unit hears anything. The last feeds made-up device
 * access records to the function that words a refused permission.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "ctl/failure_words.h"
#include "ctl_rig.h"
#include "device/outcome.h"
#include "device/permission_advice.h"
#include "device/port_errors.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// The codes the error-code table of docs/command-line.md lists.
std::set<QString> DocumentedCodes() {
    QFile file(QStringLiteral(TN26_SOURCE_DIR "/docs/command-line.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Takes the code from the first cell of a table row: a line that starts with "| `no_unit` |"
    // gives no_unit. Without the multiline option ^ would match at the start of the text alone,
    // not at each line.
    static const QRegularExpression row(QStringLiteral("^\\| `([a-z_]+)` \\|"),
                                        QRegularExpression::MultilineOption);
    std::set<QString> codes;
    for (auto match = row.globalMatch(text); match.hasNext();) {
        codes.insert(match.next().captured(1));
    }
    return codes;
}

// A script reads the codes from the docs: every code the program can give must be there.
TEST(ErrorCodes, EveryCodeThePortTableAndTheExchangesGiveIsDocumented) {
    const std::set<QString> documented = DocumentedCodes();
    std::set<std::string> given;
    for (const device::PortError& row : device::PortErrors()) {
        given.insert(row.code);
    }
    given.insert(device::PortErrorCode(12345));  // a number outside the table
    for (device::Failure failure :
         {device::Failure::NoReply, device::Failure::WrongReply, device::Failure::BadCrc,
          device::Failure::Stopped, device::Failure::StillTalking}) {
        // The code may depend on more than the failure, so each of the five is tried with and
        // without received bytes, and with the refusal bytes as the reply and then with no reply:
        // 20 outcomes in all.
        for (int received : {0, 1}) {
            device::Outcome outcome;
            outcome.failure = failure;
            outcome.receivedBytes = received;
            outcome.reply =
                protocol::Bytes(protocol::kRefusalBytes.begin(), protocol::kRefusalBytes.end());
            given.insert(device::FailureCode(outcome));
            outcome.reply.reset();
            given.insert(device::FailureCode(outcome));
        }
    }
    // These codes are listed by hand, as neither loop above is their source; a new code of this
    // sort has to be added here to be checked.
    for (const char* code : {"no_unit", "differs", "file", "bad_profile"}) {
        given.insert(code);
    }
    for (const std::string& code : given) {
        EXPECT_TRUE(documented.contains(QString::fromStdString(code))) << code;
    }
}

TEST(ErrorCodes, ARefusedProfileIsAJsonObjectTooAndNothingIsSent) {
    CtlRig rig({""});
    const QString path = rig.writeFile("typo.json", R"({"value_colum": 3})");
    for (const char* command : {"write", "verify"}) {
        const CtlRun run = rig.run({"--json", "-p", "COM1", command, path});
        EXPECT_EQ(run.status, 2) << command;
        const QList<QJsonObject> objects = run.jsonLines();
        ASSERT_EQ(objects.size(), 1) << run.out.toStdString();
        EXPECT_EQ(objects[0]["error"].toString(), "bad_profile");
        EXPECT_FALSE(objects[0]["ok"].toBool());
        EXPECT_TRUE(objects[0]["message"].toString().contains("did you mean \"value_column\"?"))
            << objects[0]["message"].toString().toStdString();
    }
    // Both runs named COM1, so an empty record shows that the profile is judged before the first
    // byte goes out.
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

struct PermissionCase {
    const char* name;
    device::DeviceAccess access;
    const char* said;  // what the words must hold
    bool asksToJoin;   // says to add the user to the group
};

// Joining dialout only helps where dialout has the device and the user lacks it; elsewhere the
// words give the owner and the mode.
TEST(PermissionWords, NameTheCauseThatHolds) {
    // The two flags at the end of each record differ in the second case alone: the user is in the
    // group, but the running session does not have it yet. Modes are octal, so 0660 is worded as
    // crw-rw---- and 0600 as crw-------.
    const PermissionCase cases[] = {
        {"dialout_not_joined",
         {"/dev/ttyUSB0", "root", "dialout", 0660, "ana", false, false},
         "sudo usermod -aG dialout ana",
         true},
        {"dialout_joined_not_logged_in",
         {"/dev/ttyUSB0", "root", "dialout", 0660, "ana", false, true},
         "joined the dialout group, which has /dev/ttyUSB0, after this session began",
         false},
        {"dialout_member_but_mode_closed",
         {"/dev/ttyUSB0", "root", "dialout", 0600, "ana", true, true},
         "crw-------, owner root, group dialout; ana may not",
         false},
        {"other_group",
         {"/dev/ttyS4", "root", "uucp", 0660, "ana", false, false},
         "crw-rw----, owner root, group uucp",
         false},
    };
    for (const PermissionCase& c : cases) {
        const QString words = device::PermissionLineWords(c.access);
        EXPECT_TRUE(words.startsWith("permission refused: ")) << c.name;
        EXPECT_TRUE(words.contains(QString::fromUtf8(c.said)))
            << c.name << ": " << words.toStdString();
        // Compared both ways: the usermod advice must also be absent where joining the group would
        // not help.
        EXPECT_EQ(words.contains("usermod"), c.asksToJoin) << c.name << ": " << words.toStdString();
    }
}

}  // namespace
