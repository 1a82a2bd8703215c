/*
 * Checks how a failed port or exchange is put into words for three readers: the window's message,
 * the command line's text and the short code for scripts. The first table is keyed by port error
 * number and runs each row through both the PortError functions and an Outcome carrying that
 * number, so the two routes must agree. The second covers the failures of an exchange, where the
 * code can depend on the bytes received as well as on the kind of failure.
 */
#include "device/port_errors.h"

#include <gtest/gtest.h>

#include "device/outcome.h"
#include "link/comm_errors.h"
#include "protocol/command.h"

namespace {

// One row gives the three forms of one error number. Codes may repeat, as "network" does for a
// refused and an unreachable server, while the texts still tell the two apart.
struct PortErrorCase {
    int number;
    const char* window;  // exactly as the window shows it
    const char* line;
    const char* code;
};

// Needs no set-up of its own; it ties the row type to TEST_P, which runs once for each row in the
// table below.
class PortErrorRows : public ::testing::TestWithParam<PortErrorCase> {};

TEST_P(PortErrorRows, TheWindowTheCommandLineAndScriptsEachGetTheirForm) {
    const PortErrorCase c = GetParam();
    EXPECT_EQ(device::PortErrorMessage(c.number), QString::fromUtf8(c.window));
    EXPECT_EQ(device::PortErrorText(c.number), c.line);
    EXPECT_EQ(device::PortErrorCode(c.number), c.code);
    // The number counts here because the failure is PortNotOpened; FailureText and FailureCode
    // must then give the same as the calls on the bare number.
    device::Outcome outcome;
    outcome.failure = device::Failure::PortNotOpened;
    outcome.portError = c.number;
    EXPECT_EQ(device::FailureText(outcome), c.line);
    EXPECT_EQ(device::FailureCode(outcome), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PortErrorRows,
    ::testing::Values(
        PortErrorCase{seriallink::kNoSuchPort, "该串口不存在！", "no such port", "no_port"},
        PortErrorCase{seriallink::kPortInUse, "串口已被占用", "port held by another program",
                      "busy"},
        PortErrorCase{seriallink::kPermissionDenied,
                      "没有权限打开该串口。Linux 用户请把自己加入 dialout 组（sudo usermod -aG "
                      "dialout 用户名），然后重新登录。",
                      "permission refused", "permission"},
        PortErrorCase{seriallink::kCommStateFailed, "Could not set comm state",
                      "not a serial port: it takes no line settings", "not_serial"},
        PortErrorCase{seriallink::kServerRefused, "串口服务器拒绝连接",
                      "the serial server refused the connection", "network"},
        PortErrorCase{seriallink::kServerUnreachable, "串口服务器没有应答",
                      "no connection to the serial server within 2000 ms", "network"},
        PortErrorCase{seriallink::kLineRefused, "串口服务器拒绝了串口参数",
                      "the serial server refused the line settings (RFC 2217)", "line_refused"},
        // A number no port gives shows as itself in the window, as the old table did.
        PortErrorCase{8017, "8017", "port not opened (error 8017)", "port_failed"},
        PortErrorCase{380, "380", "port not opened (error 380)", "port_failed"}));

struct ExchangeFailureCase {
    device::Failure failure;
    int receivedBytes;
    protocol::Bytes reply;
    const char* code;
};

TEST(FailureCode, EachWayAnExchangeFailsHasItsCode) {
    // Rows with the same failure differ by what came back: WrongReply is "refused" when the reply
    // is the refusal bytes and "bad_reply" for 00 01.
    const ExchangeFailureCase cases[] = {
        {device::Failure::NoReply, 0, {}, "no_reply"},
        {device::Failure::NoReply, 1, {}, "bad_reply"},  // short or long: the unit did answer
        {device::Failure::WrongReply, 2,
         protocol::Bytes(protocol::kRefusalBytes.begin(), protocol::kRefusalBytes.end()),
         "refused"},
        {device::Failure::WrongReply, 2, {0x00, 0x01}, "bad_reply"},
        {device::Failure::BadCrc, 26, {}, "bad_crc"},
        {device::Failure::Stopped, 0, {}, "interrupted"},
        {device::Failure::StillTalking, 0, {}, "still_talking"},
        {device::Failure::None, 0, {}, ""},
    };
    for (const ExchangeFailureCase& c : cases) {
        device::Outcome outcome;
        outcome.failure = c.failure;
        outcome.receivedBytes = c.receivedBytes;
        // An empty reply in the table means that none was recorded, so the outcome's own initial
        // value is left in place.
        if (!c.reply.empty()) {
            outcome.reply = c.reply;
        }
        EXPECT_EQ(device::FailureCode(outcome), c.code) << device::FailureText(outcome);
    }
}

}  // namespace
