#include <QComboBox>
#include <QTest>

#include "bench.h"
#include "ui/list_selection.h"

using e2e::Bench;

namespace {

constexpr int kFloodBytes = 1024 * 1024;

// A write-all stopped by a box check leaves the port open with nothing awaited.
void LeavePortOpenAndIdle(Bench& bench) {
    const QString pulses = bench.ui().Text4->text();
    bench.ui().Text4->clear();
    bench.press(bench.ui().Command10);
    bench.ui().Text4->setText(pulses);
    QVERIFY(bench.portOpen());
    bench.takeMessages();
    bench.unit.clearReceived();
}

// Floods the open line, then picks a date/time row, which the unit only reads once it has written
// the whole flood: when its preview frame has arrived, every flood byte is on this side.
void FloodUntilTheUnitIsDone(Bench& bench) {
    bench.unit.sendRaw(protocol::Bytes(kFloodBytes, 0xA5));
    bench.ui().Combo2->setCurrentIndex((bench.ui().Combo2->currentIndex() + 1) % 12);
    QVERIFY(bench.waitForReceived(1, 30000));
    QCOMPARE(bench.received().size(), std::size_t{1});
}

void ExpectClearMessage(Bench& bench, const QString& text) {
    bench.press(bench.ui().Command3);
    const QList<e2e::Message> messages = bench.takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, text);
    QVERIFY(!bench.portOpen());
}

}  // namespace

class FloodTest : public QObject {
    Q_OBJECT

  private slots:
    // Before the first reply wait, arriving bytes are drained as the window processes events.
    void aFloodBeforeAnyReplyWaitIsDrained() {
        Bench bench;
        LeavePortOpenAndIdle(bench);
        QCOMPARE(bench.window->unit().threshold(), 1);

        FloodUntilTheUnitIsDone(bench);

        QTRY_COMPARE(bench.window->unit().waitingCount(), 0);
        QVERIFY(bench.portOpen());
        ExpectClearMessage(bench, QStringLiteral("清零成功"));
    }

    // After a reply wait the bytes stay waiting; closing the port (here by choosing the port
    // again) discards them.
    void aFloodAfterAReplyWaitIsDiscardedAtTheClose() {
        Bench bench;
        ExpectClearMessage(bench, QStringLiteral("清零成功"));
        LeavePortOpenAndIdle(bench);
        QCOMPARE(bench.window->unit().threshold(), 0);

        FloodUntilTheUnitIsDone(bench);
        QTest::qWait(50);

        QCOMPARE(bench.window->unit().waitingCount(), kFloodBytes);
        ui::SelectListEntry(*bench.ui().Combo1, 0);
        QVERIFY(!bench.portOpen());
        ExpectClearMessage(bench, QStringLiteral("清零成功"));
    }

    // Left waiting until the next reply wait, they count toward its reply, which therefore fails
    // and discards them; the action after it succeeds.
    void aFloodAfterAReplyWaitIsDiscardedByTheNextWait() {
        Bench bench;
        ExpectClearMessage(bench, QStringLiteral("清零成功"));
        LeavePortOpenAndIdle(bench);

        FloodUntilTheUnitIsDone(bench);
        QTest::qWait(50);

        QCOMPARE(bench.window->unit().waitingCount(), kFloodBytes);
        ExpectClearMessage(bench, QStringLiteral("清零失败"));
        ExpectClearMessage(bench, QStringLiteral("清零成功"));
    }
};

QTEST_MAIN(FloodTest)
#include "flood_test.moc"
