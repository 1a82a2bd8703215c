#include <fcntl.h>
#include <unistd.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "protocol/settings.h"
#include "support/exchange_wait.h"
#include "ui/controls/list_selection.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

const QString kStopped = QStringLiteral("窗口关闭，与设备的通信已中止");

void Show(ui::Form1& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

bool WaitUntilClosed(ui::Form1& window, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return !window.isVisible(); }, timeoutMs);
}

// A line that never goes quiet: a pseudo-terminal whose far end sends a line of text every
// 100 ms, as a device that reports on its own does; no reply is ever whole.
class BabblingLine {
  public:
    BabblingLine() {
        // Never blocked by a full line: the bytes only have to keep coming.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            qFatal("no pseudo-terminal");
        }
        slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
        babbler_ = std::thread([this] {
            static constexpr char kLine[] = "$STATUS,OK,0000*55\r\n";
            while (!done_) {
                [[maybe_unused]] const ssize_t sent = ::write(master_, kLine, sizeof kLine - 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~BabblingLine() {
        done_ = true;
        babbler_.join();
        ::close(master_);
    }
    BabblingLine(const BabblingLine&) = delete;
    BabblingLine& operator=(const BabblingLine&) = delete;

    const QString& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    QString slavePath_;
    std::atomic<bool> done_{false};
    std::thread babbler_;
};

}  // namespace

// Closing the window while it talks to the unit: a unit that answers gets the whole write before
// the window goes, however often the user closes; a line that never goes quiet keeps it only a
// few seconds.
class CloseDuringExchangeTest : public QObject {
    Q_OBJECT

  private slots:
    void closesDuringAWriteLetItEnd_data() {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("graceMs");
        QTest::addColumn<int>("closes");
        // Frames received before the close: none (opening), the prelude (first pause), prelude
        // and text (second pause), everything (the acknowledgement's wait, the unit late).
        for (const int received : {0, 1, 3, 5}) {
            QTest::addRow("two closes, %d received", received) << received << 3000 << 2;
            QTest::addRow("grace over, %d received", received) << received << 25 << 1;
        }
    }

    void closesDuringAWriteLetItEnd() {
        QFETCH(int, received);
        QFETCH(int, graceMs);
        QFETCH(int, closes);
        WindowRig rig{std::chrono::milliseconds(graceMs)};
        rig.unit.setFault({sim::Fault::Mode::Delay, 200});
        Show(*rig.form);
        rig.takeMessages();
        rig.set("pulses_per_revolution", QStringLiteral("2500"));
        rig.button(Button::Save)->click();
        QVERIFY(rig.waitForReceived(static_cast<std::size_t>(received)));
        for (int close = 0; close < closes; ++close) {
            QVERIFY(!rig.form->close());
            QTest::qWait(100);
        }
        QVERIFY(WaitUntilClosed(*rig.form));

        QCOMPARE(rig.received().size(), std::size_t{5});
        QCOMPARE(int{rig.unit.state().settings.pulses}, 2500);
        QCOMPARE(
            rig.fileContent(QStringLiteral("cs.txt")),
            QByteArray::fromStdString(protocol::StoredSettings(rig.form->settingsModel().values)));
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
    }

    // The reply wait has no bound of its own on such a line; the close gives it one.
    void aCloseLeavesALineThatNeverGoesQuiet() {
        BabblingLine line;
        QTemporaryDir dir;
        testsupport::RecordingSink sink;
        testsupport::FixedClock clock;
        ui::Form1Options options;
        options.portTable = seriallink::PortTable({{1, line.slavePath(), {}}});
        options.startupDelay = std::chrono::milliseconds(1);
        options.preferencesFile = dir.filePath(QStringLiteral("preferences.ini"));
        ui::Form1 window(dir.path(), sink, clock, options);
        QVERIFY(testsupport::LoadWindow(window));
        QVERIFY(QTest::qWaitFor([&] { return window.startupDone(); }, 2000));
        ui::SelectListEntry(*window.ui().Combo1, 0);
        Show(window);
        sink.messages.clear();

        window.ui().Command4->click();
        QTest::qWait(1000);
        QVERIFY(window.busy());
        QVERIFY(!window.close());
        QTest::qWait(100);
        QVERIFY(!window.close());

        QVERIFY(WaitUntilClosed(window, 5000));
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages[0].text, kStopped);
    }
};

QTEST_MAIN(CloseDuringExchangeTest)
#include "close_during_exchange_test.moc"
