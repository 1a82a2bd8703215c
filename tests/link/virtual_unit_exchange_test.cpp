/*
 * Runs real command and reply exchanges between the serial port and a simulated unit. Each test
 * gets its own directory, unit and open port; the unit's faults then shape the reply that
 * readCount() waits for.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "link/receive_reply.h"
#include "link/send_command.h"
#include "link/serial_link.h"
#include "protocol/command.h"
#include "protocol/hex_text.h"
#include "protocol/numbers.h"
#include "pty_line.h"
#include "sim/virtual_unit.h"

namespace {

using protocol::Command;
using seriallink::ReceiveReply;
using seriallink::SendCommand;
using seriallink::SerialLink;

// The tool's port against the virtual unit, reached through a link as "ports.txt" would name it.
class VirtualUnitExchange : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the final name into this array, so it cannot be a string literal.
        char dirTemplate[] = "/tmp/tn26-link-test-XXXXXX";
        ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
        dir_ = dirTemplate;
        sim::VirtualUnit::Options options;
        options.linkPath = dir_ + "/unit";
        unit_ = std::make_unique<sim::VirtualUnit>(options);
        std::string error;
        // The unit has to run before the port opens, since the new directory holds no link until
        // then.
        ASSERT_TRUE(unit_->start(&error)) << error;
        line_ = {QString::fromStdString(options.linkPath), 9600};
        port_ = std::make_unique<SerialLink>();
        ASSERT_EQ(port_->OpenPort(line_), 0);
    }

    void TearDown() override {
        // Undone in reverse order: the port closes before its unit goes, and the directory is
        // removed last.
        port_.reset();
        unit_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Gives the reply as hex text, or "" if no valid reply came within 1000 ms.
    std::string readCount() {
        port_->write(protocol::FixedFrame(protocol::Command::ReadCount));
        return Hex(ReceiveReply(*port_, protocol::kCountReplyBytes, 1000));
    }

    std::string dir_;
    std::unique_ptr<sim::VirtualUnit> unit_;
    seriallink::LineSettings line_;
    std::unique_ptr<SerialLink> port_;
};

TEST_F(VirtualUnitExchange, PresetIsAcknowledgedAndTheCountReadBack) {
    SendCommand(*port_, static_cast<std::uint8_t>(Command::PresetPositive), 0x00, 0x01, 0x02);
    // The acknowledgement must be read first, or its two bytes would run into the count reply. The
    // data bytes 00 01 02 make the count 0x0102, which is 258.
    EXPECT_EQ(Hex(ReceiveReply(*port_, 2, 550)), "4F4B");
    const auto expected = protocol::EncodeCountReply(0x0102);
    EXPECT_EQ(readCount(), protocol::HexText(expected));
}

TEST_F(VirtualUnitExchange, DrippingReplyStillArrivesWhole) {
    unit_->setCount(77);
    unit_->setFault({sim::Fault::Mode::Drip, 60});
    EXPECT_EQ(readCount(), protocol::HexText(protocol::EncodeCountReply(77)));
}

TEST_F(VirtualUnitExchange, ExtraByteMakesTheWaitTimeOut) {
    // A reply that is too long counts as none; it is not cut to the expected length.
    unit_->setFault({sim::Fault::Mode::ExtraByte, 0});
    EXPECT_EQ(readCount(), "");
}

// After the unit hangs up, the wait ends by time-out and the next open finds the new line.
TEST_F(VirtualUnitExchange, HangUpThenReopen) {
    unit_->setFault({sim::Fault::Mode::Hangup, 0});
    EXPECT_EQ(readCount(), "");
    // The old line is dead after the hang-up, so the port is closed before the same link path is
    // opened again.
    port_->ClosePort();
    ASSERT_EQ(port_->OpenPort(line_), 0);
    unit_->setCount(5);
    EXPECT_EQ(readCount(), protocol::HexText(protocol::EncodeCountReply(5)));
}

}  // namespace
