#include <QComboBox>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "link/serial_link.h"
#include "support/unit_probe.h"
#include "ui/controls/list_selection.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

constexpr int kFloodBytes = 1024 * 1024;
constexpr int kLongFloodBytes = 50 * 1024 * 1024;
// Far below the input limit: a leftover of this size is kept.
constexpr int kStaleBytes = 100;

// A write-all stopped by a box check leaves the port open with nothing awaited.
void LeavePortOpenAndIdle(WindowRig& rig) {
    const QString pulses = rig.text("pulses_per_revolution");
    rig.box("pulses_per_revolution").clear();
    rig.press(Button::Save);
    rig.set("pulses_per_revolution", pulses);
    QVERIFY(rig.portOpen());
    rig.takeMessages();
    rig.unit.clearReceived();
}

// Runs the window's event loop without a break until the unit has received a frame. QTest's
// waits sleep between rounds of events, which would hold the window to a trickle of input.
bool RunUntilTheUnitReceives(WindowRig& rig, int timeoutMs) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!rig.received().empty()) {
            loop.quit();
        }
    });
    check.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !rig.received().empty();
}

// Floods the open line, then picks a date/time row, which the unit only reads once it has written
// the whole flood: when its preview frame has arrived, every flood byte is on this side.
void FloodUntilTheUnitIsDone(WindowRig& rig, int bytes) {
    rig.unit.sendRaw(protocol::Bytes(static_cast<std::size_t>(bytes), 0xA5));
    rig.ui().Combo2->setCurrentIndex((rig.ui().Combo2->currentIndex() + 1) % 12);
    QVERIFY(RunUntilTheUnitReceives(rig, 120000));
    QCOMPARE(rig.received().size(), std::size_t{1});
}

void ExpectClearMessage(WindowRig& rig, const QString& text) {
    rig.press(Button::Clear);
    const QList<e2e::Message> messages = rig.takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, text);
    QVERIFY(!rig.portOpen());
}

}  // namespace

class FloodTest : public QObject {
    Q_OBJECT

  private slots:
    // Before the first reply wait, arriving bytes are drained as the window processes events.
    void aFloodBeforeAnyReplyWaitIsDrained() {
        WindowRig rig;
        LeavePortOpenAndIdle(rig);
        QCOMPARE(testsupport::Threshold(rig.form->unit()), 1);

        FloodUntilTheUnitIsDone(rig, kFloodBytes);

        QTRY_COMPARE(testsupport::WaitingCount(rig.form->unit()), 0);
        QVERIFY(rig.portOpen());
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
    }

    // After a reply wait nothing drains received data, but the port keeps at most its input
    // limit: the overrun drains it, and the next frame starts on an empty input, so that the next
    // action succeeds.
    void aLongFloodAfterAReplyWaitIsBoundedAndTheNextActionSucceeds() {
        WindowRig rig;
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
        LeavePortOpenAndIdle(rig);
        QCOMPARE(testsupport::Threshold(rig.form->unit()), 0);

        qint64 mostKept = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            mostKept = std::max<qint64>(mostKept, testsupport::WaitingCount(rig.form->unit()));
        });
        watch.start(1);
        FloodUntilTheUnitIsDone(rig, kLongFloodBytes);
        QTest::qWait(50);
        watch.stop();

        QVERIFY2(mostKept <= seriallink::kInputLimit, qPrintable(QString::number(mostKept)));
        QVERIFY(testsupport::WaitingCount(rig.form->unit()) <= seriallink::kInputLimit);
        QVERIFY(rig.portOpen());
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
    }

    // A leftover within the limit stays waiting; closing the port (here by choosing the port
    // again) discards it.
    void aLeftoverAfterAReplyWaitIsDiscardedAtTheClose() {
        WindowRig rig;
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
        LeavePortOpenAndIdle(rig);
        QCOMPARE(testsupport::Threshold(rig.form->unit()), 0);

        FloodUntilTheUnitIsDone(rig, kStaleBytes);
        QTest::qWait(50);

        QCOMPARE(testsupport::WaitingCount(rig.form->unit()), kStaleBytes);
        ui::SelectListEntry(*rig.ui().Combo1, 0);
        QVERIFY(!rig.portOpen());
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
    }

    // Left waiting until the next reply wait, it counts toward that reply, which therefore fails
    // and discards it; the action after it succeeds.
    void aLeftoverAfterAReplyWaitIsDiscardedByTheNextWait() {
        WindowRig rig;
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
        LeavePortOpenAndIdle(rig);

        FloodUntilTheUnitIsDone(rig, kStaleBytes);
        QTest::qWait(50);

        QCOMPARE(testsupport::WaitingCount(rig.form->unit()), kStaleBytes);
        ExpectClearMessage(rig, QStringLiteral("清零失败"));
        ExpectClearMessage(rig, QStringLiteral("清零成功"));
    }
};

QTEST_MAIN(FloodTest)
#include "flood_test.moc"
