/*
 * Drives the simulated unit from the tool's end of its pseudo-terminal line, and also as a
 * finished program in a process of its own. The UnitOnLine fixture holds one unit and its link
 * path; after start, a LineClient opens that link and exchanges frames written as hex. The unit
 * works on its own thread, so the tests wait for a reply, a pause or a deadline before they look
 * at its state, and log lines are passed over under a mutex. The program tests run the executable
 * and judge its exit status, its error text and whether a link was left behind.
 */
#include "sim/virtual_unit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "line_client.h"
#include "protocol/crc.h"
#include "protocol/hex_text.h"
#include "protocol/overlay_text.h"
#include "protocol/settings.h"

namespace {

using namespace std::chrono_literals;
using protocol::Bytes;
using Clock = std::chrono::steady_clock;

// From its eighth byte on, this is exactly the text that the stored settings must give when they
// are read back.
const char kExampleBlock[] = "035515011105190C0303E803E8042007000101010F01010F3E5800";

// The process number keeps test runs at the same time apart, and the serial number keeps the tests
// of one run apart.
std::string UniqueLinkPath() {
    static int serial = 0;
    return "/tmp/tn26-sim-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

// lstat looks at the link itself, so a link whose target is gone still counts; stat would follow
// it and fail.
bool IsSymlink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A fixture with at most one unit, on a link path that no other test uses.
class UnitOnLine : public ::testing::Test {
  protected:
    void SetUp() override { linkPath = UniqueLinkPath(); }
    void TearDown() override {
        // The unit must end first: its log callback uses linesMutex and lines, which are declared
        // after it and would otherwise be destroyed before it. The unlink then clears whatever a
        // test itself put at the path.
        unit.reset();
        ::unlink(linkPath.c_str());
    }

    // Overwrites the link path, the pause limit and the log callback in the options given; the
    // other options pass through. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value, so a test goes on after a failed start.
    sim::VirtualUnit& start(sim::VirtualUnit::Options options = {},
                            std::chrono::milliseconds partialFrameTimeout = 100ms) {
        options.linkPath = linkPath;
        options.partialFrameTimeout = partialFrameTimeout;
        options.logLine = [this](const std::string& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        };
        unit = std::make_unique<sim::VirtualUnit>(options);
        std::string error;
        EXPECT_TRUE(unit->start(&error)) << error;
        return *unit;
    }

    // Returns a copy, so the caller can walk through it while further lines are logged.
    std::vector<std::string> loggedLines() {
        std::lock_guard lock(linesMutex);
        return lines;
    }

    std::string linkPath;
    std::unique_ptr<sim::VirtualUnit> unit;
    std::mutex linesMutex;
    std::vector<std::string> lines;
};

TEST_F(UnitOnLine, AnswersEveryCommandOnTheLine) {
    start();
    LineClient client(linkPath);
    ASSERT_TRUE(client.isOpen());

    EXPECT_EQ(protocol::HexText(client.exchange(Hex(std::string("55170000FF") + kExampleBlock))),
              "4F4B");
    // The reply is 25 bytes long and its CRC covers it as a whole; the settings written just
    // before must come back from it.
    const Bytes settings = client.exchange(Hex("55A8010203"));
    ASSERT_EQ(settings.size(), 25u);
    EXPECT_TRUE(protocol::CRC16_2(settings));
    const auto values = protocol::SettingsReply(settings);
    ASSERT_TRUE(values);
    EXPECT_EQ(protocol::StoredSettings(*values), "0C0303E803E8042007000101010F01010F3E5800");

    // Command 24 stores the negative of its three value bytes: 0003E8 is 1000, so the count
    // becomes -1000. The count reply carries the sign in its first byte, 02 here and 00 for a
    // positive count, and the magnitude in the other four.
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("55240003E8"))), "4F4B");
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("5526272829"))), "02000003E8");
    EXPECT_EQ(unit->state().count, -1000);

    // The five-byte frame is followed by a block of three value bytes and their sum modulo 256: 00
    // + 03 + E8 = EB. A block with a wrong sum gets no answer and leaves the alarm at its earlier
    // 1000.
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("55270102030003E8EB"))), "4F4B");
    EXPECT_EQ(unit->state().alarm, 1000u);
    client.send(Hex("552701020398967FAC"));  // check byte one off
    EXPECT_TRUE(client.silence().empty());
    EXPECT_EQ(unit->state().alarm, 1000u);

    EXPECT_EQ(client.exchange(Hex("55FD272829")).size(), 2u);
    EXPECT_EQ(client.exchange(Hex("5520200000")).size(), 26u);
}

TEST_F(UnitOnLine, TextTransferArrivesByteByByteAndIsKept) {
    start();
    LineClient client(linkPath);
    client.send(Hex("55120000FF"));
    client.send(Hex("55030400FF"));
    // Neither of these two commands is answered; their effect shows only in the state read at the
    // end.
    EXPECT_TRUE(client.silence().empty());
    // As the tool sends it: the header in one write, every later byte in a write of its own.
    const std::u16string text = u"中\r\n文 A1";
    const Bytes transfer = protocol::TextTransferBytes(0x13, 2, 10, 0xFF, text);
    client.send({transfer.data(), 5});
    for (std::size_t i = 5; i < transfer.size(); ++i) {
        client.send({&transfer[i], 1});
    }
    // The transfer has no reply to wait for, so this quiet time also lets the unit take in the
    // last byte before its state is read.
    EXPECT_TRUE(client.silence().empty());

    const sim::UnitState state = unit->state();
    EXPECT_EQ(state.textPreludes, 1);
    EXPECT_EQ(state.timeRowPreview, 4);
    EXPECT_TRUE(state.text == text);
    EXPECT_EQ(state.textHex, protocol::HexText(protocol::EncodeOverlayText(text)));
    EXPECT_EQ(state.textRow, 2);
    EXPECT_EQ(state.textColumn, 10);
}

TEST_F(UnitOnLine, ResynchronisesAfterGarbage) {
    start();
    LineClient client(linkPath);
    // Taking five bytes from the first 55 on would give 55 55 99 55 26 and swallow the start of
    // the real request. The unit has to give up a false start without losing the bytes behind it.
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("00 13 FF 55 55 99 5526272829"))),
              "0000000000");
    ASSERT_EQ(unit->received().size(), 1u);
    EXPECT_EQ(protocol::HexText(unit->received()[0].bytes), "5526272829");
}

TEST_F(UnitOnLine, PartialFrameIsKeptWhileTheRestFollows) {
    // With a limit of 60 s even a badly delayed machine cannot turn the short sleep into a pause
    // that drops the frame.
    start({}, 60s);
    LineClient client(linkPath);
    client.send(Hex("5526"));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(client.exchange(Hex("272829")).size(), 5u);
}

TEST_F(UnitOnLine, PartialFrameIsDroppedAfterAPause) {
    start();
    LineClient client(linkPath);
    // Had the partial frame been kept, "55 26 27 55 25" would make a count request. The pause is
    // the line's, so it counts even when the unit only reads both pieces together afterwards.
    client.send(Hex("552627"));
    // Four times the 100 ms that start sets as the limit.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("5525000005"))), "4F4B");
    EXPECT_EQ(unit->state().count, 5);
}

TEST_F(UnitOnLine, AnsweringLastsUntilALateReplyIsWritten) {
    start();
    LineClient client(linkPath);
    EXPECT_FALSE(unit->answering());
    // The delay opens a window of 300 ms in which the frame has been received but its reply is not
    // yet written.
    unit->setFault({sim::Fault::Mode::Delay, 300});
    client.send(Hex("5526272829"));
    const auto heard = [&] { return !unit->received().empty(); };
    // Polls rather than sleeping a fixed time, because the window must be caught while it is open;
    // the 10 s are used up only in a failing run.
    for (const auto until = Clock::now() + 10s; !heard() && Clock::now() < until;) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(heard());
    EXPECT_TRUE(unit->answering());
    EXPECT_EQ(client.reply().size(), 5u);
    // The client can hold the last byte before the unit has noted that it is done, so the end of
    // answering is waited for, not demanded at once.
    for (const auto until = Clock::now() + 10s; unit->answering() && Clock::now() < until;) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(unit->answering());
}

// A command with a block after it makes two entries, one for the frame and one for the block, so
// two exchanges give three lines.
TEST_F(UnitOnLine, LogsEveryFrameAndBlockAsATimeStampedLine) {
    start();
    LineClient client(linkPath);
    client.exchange(Hex("55270102030003E8EB"));
    client.exchange(Hex("55A8010203"));
    const std::vector<std::string> logged = loggedLines();
    ASSERT_EQ(logged.size(), 3u);
    const std::regex stamp(R"(\d\d:[0-5]\d:[0-5]\d\.\d\d\d )");
    const char* expected[] = {"5527010203", "0003E8EB", "55A8010203"};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE(logged[i]);
        // The stamp takes 13 characters, its closing space included. This must stop the test on a
        // shorter line, since substr(13) throws when the line ends before that position.
        ASSERT_EQ(logged[i].size(), 13 + std::string(expected[i]).size());
        EXPECT_TRUE(std::regex_match(logged[i].substr(0, 13), stamp));
        EXPECT_EQ(logged[i].substr(13), expected[i]);
    }
    const auto received = unit->received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(protocol::HexText(received[1].bytes), "0003E8EB");
    unit->clearReceived();
    EXPECT_TRUE(unit->received().empty());
}

TEST_F(UnitOnLine, CountMovesAtItsRate) {
    sim::VirtualUnit::Options options;
    options.countRate = 1000;
    start(options);
    unit->setCount(-50);
    std::this_thread::sleep_for(200ms);
    // 200 ms at 1000 a second are 200 counts, and -50 + 200 = 150. There is no upper bound because
    // the sleep may last longer.
    EXPECT_GE(unit->state().count, 150);
    LineClient client(linkPath);
    const Bytes reply = client.exchange(Hex("5526272829"));
    ASSERT_EQ(reply.size(), 5u);
    EXPECT_EQ(reply[0], 0x00);  // positive by now
}

TEST_F(UnitOnLine, ClientReopeningTheLineFindsTheUnitAgain) {
    start();
    // The client is closed at the end of each round, so every round opens the line anew.
    for (int round = 0; round < 3; ++round) {
        LineClient client(linkPath);
        EXPECT_EQ(protocol::HexText(client.exchange(Hex("5525000001"))), "4F4B");
    }
    // The unit's thread must not spin while no client holds the line.
    const std::clock_t before = std::clock();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(std::clock() - before, CLOCKS_PER_SEC / 10);
}

TEST_F(UnitOnLine, SendsUnaskedBytes) {
    start();
    LineClient client(linkPath);
    const Bytes noise = Hex("0102FE");
    unit->sendRaw(noise);
    EXPECT_EQ(client.reply(), noise);
}

// Covers both kinds of leftovers: bytes already sent that the client never read, and a reply that
// the unit writes after the client has closed.
TEST_F(UnitOnLine, BytesLeftUnreadAreLostWhenTheLineIsReopened) {
    start();
    {
        LineClient first(linkPath);
        unit->sendRaw(Hex("0102FE"));
        unit->setFault({sim::Fault::Mode::Delay, 100});
        first.send(Hex("5526272829"));
    }  // closed before the late reply comes
    // Longer than the 100 ms delay, so the late reply falls into the time when no client holds the
    // line.
    std::this_thread::sleep_for(300ms);
    unit->setFault({});
    LineClient second(linkPath);
    // Any leftover would stand in front of these five bytes and fail the comparison.
    EXPECT_EQ(protocol::HexText(second.exchange(Hex("5526272829"))), "0000000000");
}

TEST_F(UnitOnLine, StopRemovesTheLinkAndStartWorksAgain) {
    start();
    EXPECT_TRUE(IsSymlink(linkPath));
    EXPECT_EQ(std::filesystem::read_symlink(linkPath), unit->slavePath());
    unit->stop();
    EXPECT_FALSE(IsSymlink(linkPath));
    std::string error;
    // The same object is started again, without new options, and must put the link back.
    ASSERT_TRUE(unit->start(&error)) << error;
    LineClient client(linkPath);
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("5525000001"))), "4F4B");
}

// Another thread may queue unasked bytes while the unit stops and starts; ThreadSanitizer
// (make test-tsan) sees any access to the unit's wake-up line that the lock does not order.
TEST_F(UnitOnLine, QueuesUnaskedBytesWhileStoppingAndStarting) {
    start();
    // Atomic because the test thread clears it while the sender reads it.
    std::atomic<bool> sending{true};
    std::thread sender([&] {
        while (sending) {
            unit->sendRaw(Hex("A5"));
        }
    });
    for (int round = 0; round < 20; ++round) {
        unit->stop();
        std::string error;
        ASSERT_TRUE(unit->start(&error)) << error;
    }
    sending = false;
    sender.join();
    LineClient client(linkPath);
    ASSERT_TRUE(client.isOpen());
    // Bytes still queued from the sender may come first; the answer comes last.
    const std::string reply = protocol::HexText(client.exchange(Hex("5525000001")));
    // The answer is two bytes, four hex digits; with fewer, size() - 4 would wrap round to a huge
    // position.
    ASSERT_GE(reply.size(), 4u);
    EXPECT_EQ(reply.substr(reply.size() - 4), "4F4B");
}

TEST_F(UnitOnLine, ReplacesAStaleLinkButNeverAFile) {
    ASSERT_EQ(symlink("/dev/pts/no-such-terminal", linkPath.c_str()), 0);
    start();
    EXPECT_EQ(std::filesystem::read_symlink(linkPath), unit->slavePath());
    // The unit and its link must be gone before the file is written, or the stream would follow
    // the link and write to the terminal instead of making a file.
    unit.reset();

    { std::ofstream(linkPath) << "keep me"; }
    sim::VirtualUnit::Options options;
    options.linkPath = linkPath;
    sim::VirtualUnit second(options);
    std::string error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_FALSE(error.empty());
    std::string content;
    std::getline(std::ifstream(linkPath), content);
    EXPECT_EQ(content, "keep me");
}

// Each fault against the commands it changes and one it leaves alone.
TEST_F(UnitOnLine, FaultsChangeTheReplies) {
    using Mode = sim::Fault::Mode;
    // One row: the fault to set, the frame to send, and a check that gets the reply and the time
    // it took.
    struct Case {
        sim::Fault fault;
        const char* sent;
        std::function<void(const Bytes& reply, Clock::duration took)> check;
    };
    const auto ack = [](const Bytes& reply, Clock::duration) {
        EXPECT_EQ(protocol::HexText(reply), "4F4B");
    };
    const auto nothing = [](const Bytes& reply, Clock::duration) { EXPECT_TRUE(reply.empty()); };
    const auto count = [](const Bytes& reply, Clock::duration) {
        EXPECT_EQ(protocol::HexText(reply), "0000000007");
    };
    // An ASSERT in here leaves only this lambda, not the test that calls it.
    const auto settingsPass = [](const Bytes& reply, Clock::duration) {
        ASSERT_EQ(reply.size(), 25u);
        EXPECT_TRUE(protocol::CRC16_2(reply));
    };
    const Case cases[] = {
        {{Mode::Silent}, "5525000007", nothing},
        {{Mode::Silent}, "5526272829", nothing},
        {{Mode::Nak},
         "5525000007",
         [](const Bytes& reply, Clock::duration) { EXPECT_EQ(protocol::HexText(reply), "4E4B"); }},
        {{Mode::Nak}, "5526272829", count},
        {{Mode::CorruptCrc},
         "55A8010203",
         [](const Bytes& reply, Clock::duration) {
             ASSERT_EQ(reply.size(), 25u);
             EXPECT_FALSE(protocol::CRC16_2(reply));
             EXPECT_EQ(reply[3], 0x01);  // only the CRC is wrong
         }},
        {{Mode::CorruptCrc}, "5525000007", ack},
        {{Mode::ExtraByte},
         "5525000007",
         [](const Bytes& reply, Clock::duration) {
             EXPECT_EQ(protocol::HexText(reply).substr(0, 4), "4F4B");
             EXPECT_EQ(reply.size(), 3u);
         }},
        {{Mode::ExtraByte},
         "55A8010203",
         [](const Bytes& reply, Clock::duration) { EXPECT_EQ(reply.size(), 26u); }},
        {{Mode::Drip, 40},
         "55A8010203",
         [&](const Bytes& reply, Clock::duration took) {
             settingsPass(reply, took);
             // 25 bytes have 24 gaps between them, so at 40 ms each the reply takes at least 960
             // ms. Each gap is also shorter than the client's quiet time of 150 ms, which is why
             // the reply is collected whole.
             EXPECT_GE(took, 24 * 40ms);
         }},
        {{Mode::Delay, 300},
         "5526272829",
         [&](const Bytes& reply, Clock::duration took) {
             count(reply, took);
             EXPECT_GE(took, 300ms);
         }},
        {{Mode::Garbage},
         "5525000007",
         [](const Bytes& reply, Clock::duration) {
             EXPECT_GE(reply.size(), 1u);
             EXPECT_LE(reply.size(), 40u);
             // The content is not fixed, so only the length and the difference from a proper
             // acknowledgement are checked.
             EXPECT_NE(protocol::HexText(reply), "4F4B");
         }},
        {{Mode::None}, "55A8010203", settingsPass},
    };
    start();
    LineClient client(linkPath);
    // One unit and one client serve all rows. Each row sets its own fault, and reading until the
    // line is quiet keeps one row's bytes out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sent) + " fault " + std::to_string(int(c.fault.mode)));
        // The count requests expect 7, whatever the rows before them did to the count.
        unit->setCount(7);
        unit->setFault(c.fault);
        const Clock::time_point sent = Clock::now();
        client.send(Hex(c.sent));
        // The rows with a silent unit wait out the whole first-byte time, so it is cut from the
        // default 10 s to 1.5 s.
        const Bytes reply = client.reply(1500ms, 150ms);
        // The quiet time after the last byte is not part of the reply's duration.
        const Clock::duration took = Clock::now() - sent - 150ms;
        c.check(reply, took);
    }
}

TEST_F(UnitOnLine, HangupClosesTheLineAndReopensAFreshOne) {
    sim::VirtualUnit::Options options;
    // Set before the start, so the very first command meets it.
    options.fault = {sim::Fault::Mode::Hangup};
    start(options);
    {
        LineClient client(linkPath);
        client.send(Hex("5525000001"));
        EXPECT_TRUE(client.hungUp(2000ms));
    }
    // The link now leads to a fresh line (the kernel may give it the old number again) and the
    // unit answers as usual.
    std::string answer;
    const Clock::time_point deadline = Clock::now() + 3s;
    // The fault is not cleared here: it hangs up once and later commands are answered. While the
    // unit changes lines the link may fail to open or lead to a line without an answer, hence the
    // repeated tries.
    while (answer != "4F4B" && Clock::now() < deadline) {
        LineClient again(linkPath);
        if (again.isOpen()) {
            answer = protocol::HexText(again.exchange(Hex("5525000001")));
        }
        if (answer != "4F4B") {
            std::this_thread::sleep_for(10ms);
        }
    }
    EXPECT_EQ(answer, "4F4B");
    EXPECT_EQ(std::filesystem::read_symlink(linkPath), unit->slavePath());
    unit->stop();
    EXPECT_FALSE(IsSymlink(linkPath));
}

}  // namespace

namespace {

// A link path holding a user's file or a running unit's line is refused and left as it was; a
// link to a line that is gone is a stale one of ours, and taken over.
TEST_F(UnitOnLine, ALinkPathThatIsSomeoneElsesIsRefusedAndLeftAlone) {
    const std::string userFile = linkPath + "-notes";
    { std::ofstream(userFile) << "mine"; }
    // The target is an existing ordinary file, unlike the dead terminal path that a unit may
    // replace.
    ASSERT_EQ(::symlink(userFile.c_str(), linkPath.c_str()), 0);
    sim::VirtualUnit::Options options;
    options.linkPath = linkPath;
    {
        sim::VirtualUnit intruder(options);
        std::string error;
        EXPECT_FALSE(intruder.start(&error));
        // The message has to name the target, so that the user learns what stands in the way.
        EXPECT_NE(error.find("already points to " + userFile), std::string::npos) << error;
    }
    // The refusal must spare both the link and the file behind it, so each is checked.
    EXPECT_EQ(std::filesystem::read_symlink(linkPath), userFile);
    std::ifstream kept(userFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    ::unlink(linkPath.c_str());
    ::unlink(userFile.c_str());

    start();
    // Started while the fixture's unit is alive on the same path; the refused start must not
    // disturb the link or the running unit, which still answers below.
    sim::VirtualUnit second(options);
    std::string error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_NE(error.find("a running unit's line"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::read_symlink(linkPath), unit->slavePath());
    LineClient client(linkPath);
    EXPECT_EQ(protocol::HexText(client.exchange(Hex("5525000001"))), "4F4B");
}

TEST_F(UnitOnLine, AStaleLinkOfAUnitThatIsGoneIsTakenOver) {
    // No terminal is expected under this number, so the link leads nowhere, as after a unit that
    // ended without removing it.
    ASSERT_EQ(::symlink("/dev/pts/999999", linkPath.c_str()), 0);
    start();
    EXPECT_EQ(std::filesystem::read_symlink(linkPath), unit->slavePath());
}

// A long run keeps only the newest frames, however many come.
TEST_F(UnitOnLine, TheFramesKeptForTestsAreBounded) {
    start();
    LineClient client(linkPath);
    // 500 frames more than are kept, so the oldest 500 have to go.
    constexpr std::size_t kSent = sim::kKeptFrames + 500;
    // In bursts the line takes without holding any back.
    Bytes burst;
    for (std::size_t i = 0; i < kSent; ++i) {
        // The changing digit makes neighbouring frames differ, so the last one kept can be told
        // from those before it. This command has no reply, so nothing needs to be read between
        // bursts.
        const Bytes frame = Hex("5503000" + std::to_string(i % 10) + "FF");
        burst.insert(burst.end(), frame.begin(), frame.end());
        // A frame is five bytes, so a burst is 100 frames; the second condition sends the shorter
        // rest after the last frame.
        if (burst.size() >= 500 || i + 1 == kSent) {
            client.send(burst);
            burst.clear();
            std::this_thread::sleep_for(20ms);
        }
    }
    const Clock::time_point deadline = Clock::now() + 10s;
    while (unit->received().size() < sim::kKeptFrames && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // The size reaches its limit while up to 500 frames are still to come, so the loop above can
    // end too early to judge the newest one.
    std::this_thread::sleep_for(200ms);
    const auto received = unit->received();
    ASSERT_EQ(received.size(), sim::kKeptFrames);
    EXPECT_EQ(protocol::HexText(received.back().bytes),
              "5503000" + std::to_string((kSent - 1) % 10) + "FF");
}

// The status stays -1 for a run that crashed or did not end in time, so such a run cannot pass for
// exit code 2.
struct SimRun {
    int status = -1;
    QString err;
};

SimRun RunSim(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TN26_SIM_PROGRAM), arguments);
    if (!process.waitForFinished(10000)) {
        // After the kill the process is waited for again, so that it has ended before the QProcess
        // is destroyed.
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(SimProgram, ABadCommandLineOrNoDisplayIsExitTwoWithItsReasonAndNoLink) {
    // Without these variables the row that asks for a screen fails in the same way on a desktop as
    // on a machine with no display.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        headless.remove(QString::fromLatin1(name));
    }
    const QString link = QString::fromStdString(UniqueLinkPath());
    const struct {
        QStringList arguments;
        const char* said;
    } cases[] = {
        {{"--link", link, "--screen"}, "--screen needs a display"},
        {{"--link", link, "--frobnicate"}, "unknown option: --frobnicate"},
        {{"--frobnicate", "--link", link}, "unknown option: --frobnicate"},
        {{"--link"}, "--link needs a value"},
        {{"--link", link, "--baud", "14400"}, "--baud needs one of 300,"},
        {{"--link", link, "--baud", "fast"}, "--baud needs one of 300,"},
        {{"--link", link, "--link", link + "2"}, "--link is given twice"},
        {{"--link", link, "--log", "/dev/full"}, "the log /dev/full cannot be written: No space"},
        {{"--link", link, "--count-rate", "2147483647"}, "beyond what the unit's count can follow"},
        {{"--link", link, "--count-rate", "-2147483648"}, "allowed: -24855 to 24855"},
    };
    for (const auto& c : cases) {
        const SimRun run = RunSim(c.arguments, headless);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << run.err.toStdString();
        // exists follows a link and is false when its target is gone; isSymLink also finds such a
        // dangling one.
        EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
    }
}

// What only shows once the program runs: a display without a server, a platform that does not
// exist, a log FIFO that nobody reads. Each ends it with 2 and its reason, and leaves no link.
TEST(SimProgram, AScreenThatCannotStartOrALogNobodyReadsIsExitTwoAndNoLink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("log.fifo"));
    // Opening a FIFO for writing normally blocks until somebody reads it. If the program waited
    // like that, RunSim would end it after 10 s and the status of -1 would fail the row.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString snapshot = dir.filePath(QStringLiteral("screen.png"));
    const QString link = QString::fromStdString(UniqueLinkPath());
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    // The base starts without any display settings, so that only the variable named in a row
    // decides how the screen fails.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        base.remove(QString::fromLatin1(name));
    }
    const struct {
        QStringList arguments;
        const char* variable;
        const char* value;
        const char* said;
    } cases[] = {
        {{"--link", link, "--screen"}, "DISPLAY", ":97", "the screen cannot be drawn"},
        {{"--link", link, "--snapshot", snapshot},
         "QT_QPA_PLATFORM",
         "bogus",
         "the screen cannot be drawn"},
        {{"--link", link, "--log", fifo}, "", "", "is a FIFO that nobody reads"},
    };
    for (const auto& c : cases) {
        // Each row works on a fresh copy, so one row's variable does not reach the next.
        QProcessEnvironment environment = base;
        if (*c.variable != '\0') {
            environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
        }
        const SimRun run = RunSim(c.arguments, environment);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
    }
}

}  // namespace
