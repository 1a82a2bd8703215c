/*
 * Presses the read-back button against a simulated unit and checks what the window does with the
 * reply: which controls take a value, which keep theirs, and which messages appear. The tests that
 * compare snapshots first give the unit its settings and the window other ones, then take the
 * messages raised so far, so that what follows comes from the press alone. Snapshot turns the
 * controls into a list of strings, and the tests refer to a control by its position there.
 */
#include <QTest>

#include "protocol/hex_text.h"
#include "window_rig.h"

using e2e::WindowRig;
using ui::MessageIcon;

using testsupport::Button;

namespace {

// Block bytes 7 to 25 of the worked example, as the unit reports them in reply bytes 3 to 21.
protocol::SettingsValues WorkedExample() {
    protocol::SettingsValues v;
    v.timeRow = 12;
    v.timeColumn = 3;
    v.pulses = 1000;
    v.circumference = 1000;
    v.horizontalShift = 4;
    v.verticalShift = 32;
    v.lineSpacing = 7;
    v.timeMode = 0;
    v.timeDisplay = 1;
    v.textDisplay = 1;
    v.valueRow = 1;
    v.valueColumn = 15;
    v.charWidth = 1;
    v.direction = 1;
    v.alarm = 999000;
    return v;
}

// The order fixes the positions in Snapshot: 0 to 11 are the lists that the reply fills, in the
// order of its bytes, and 12 to 14 are those it carries nothing for. The boxes follow at 15 to 17
// and the editor at 18, so a list added or moved here shifts the indices used in the tests.
QList<QComboBox*> Lists(Ui::Form1& ui) {
    return {ui.Combo2,  ui.Combo4,  ui.Combo5,  ui.Combo6,  ui.Combo7,
            ui.Combo11, ui.Combo10, ui.Combo8,  ui.Combo12, ui.Combo13,
            ui.Combo14, ui.Combo15, ui.Combo16, ui.Combo9,  ui.Combo3};
}

// Every control a read-back could touch, and those it must not.
QStringList Snapshot(Ui::Form1& ui) {
    QStringList state;
    for (QComboBox* list : Lists(ui)) {
        state << list->objectName() + QLatin1Char('=') + list->currentText();
    }
    state << ui.Text4->text() << ui.Text2->text() << ui.Text3->text()
          << ui.RichTextBox1->toPlainText();
    return state;
}

// A window that differs from the worked example in every control the reply fills.
void HoldOtherSettings(Ui::Form1& ui) {
    for (QComboBox* list : Lists(ui)) {
        list->setCurrentIndex(list->count() - 1);
    }
    ui.Text4->setText(QStringLiteral("360"));
    ui.Text2->setText(QStringLiteral("500"));
    ui.Text3->setText(QStringLiteral("1234"));
    ui.RichTextBox1->setPlainText(QStringLiteral("井下"));
}

}  // namespace

class ReadBackTest : public QObject {
    Q_OBJECT

  private slots:
    void theWorkedReplyFillsTheWindow() {
        const auto reply = protocol::EncodeSettingsReply(WorkedExample());
        // Two-byte and three-byte values have their high byte first: 03E8 is 1000 pulses, and the
        // closing 0F3E58 is 15 × 65536 + 15960 = 999000, the alarm. The single byte 20 is the
        // vertical shift of 32.
        QCOMPARE(protocol::HexText(protocol::ByteView(reply).subspan(3, 19)),
                 std::string("0C0303E803E8042007000101010F01010F3E58"));
        WindowRig rig;
        rig.unit.setSettings(WorkedExample());
        HoldOtherSettings(rig.ui());
        // Taken after the controls were changed, as it supplies the expected text of those the
        // reply must not touch.
        const QStringList before = Snapshot(rig.ui());
        rig.takeMessages();

        rig.press(Button::ReadBack);

        // The record holds this one request, so changing the lists beforehand sent nothing to the
        // unit.
        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("55A8010203"));
        const QStringList expected = {
            "Combo2=12",  "Combo4=3",     "Combo5=4",
            "Combo6=32",  "Combo7=7",     "Combo11=年月日时分秒",
            "Combo10=开", "Combo8=开",    "Combo12=1",
            "Combo13=15", "Combo14=较宽", "Combo15=双向",
            before[12],  // the range
            before[13],  // the text's row
            before[14],  // the text's column
            "1000",       "1000",         "999000",
            before[18],  // the editor
        };
        QCOMPARE(Snapshot(rig.ui()), expected);
        QVERIFY(!rig.portOpen());
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::None);
        QCOMPARE(messages[0].title, QString());
        QCOMPARE(messages[0].text, QStringLiteral("读出成功"));
        QTest::qWait(50);
        QCOMPARE(rig.received().size(), std::size_t{1});  // the row preview found the port closed
    }

    void aValueNoEntryCarriesLeavesThatListAlone() {
        WindowRig rig;
        protocol::SettingsValues values = WorkedExample();
        // Four values without a list entry, spread among valid ones. The row is one above the 12
        // of the worked example, and the column is 0.
        values.timeRow = 13;
        values.horizontalShift = 64;
        values.timeMode = 3;
        values.valueColumn = 0;
        rig.unit.setSettings(values);
        HoldOtherSettings(rig.ui());
        const QStringList before = Snapshot(rig.ui());
        rig.takeMessages();

        rig.press(Button::ReadBack);

        const QStringList after = Snapshot(rig.ui());
        // Positions of the four refused values: time row (Combo2), horizontal shift (Combo5), time
        // mode (Combo11) and value column (Combo13).
        for (const int unchanged : {0, 2, 5, 9}) {
            QCOMPARE(after[unchanged], before[unchanged]);
        }
        // A refused value does not end the filling: the time column comes right after the refused
        // row, and the direction and the alarm come after all four.
        QCOMPARE(after[1], QStringLiteral("Combo4=3"));
        QCOMPARE(after[11], QStringLiteral("Combo15=双向"));
        QCOMPARE(after[17], QStringLiteral("999000"));
        QCOMPARE(rig.takeMessages().last().text, QStringLiteral("读出成功"));
    }

    void aValueAboveItsBoxLimitIsReplacedByTheBoxCheck() {
        WindowRig rig;
        protocol::SettingsValues values = WorkedExample();
        // One above the limit of 8000. The reply itself is valid, so the value reaches the box and
        // is dealt with there.
        values.pulses = 8001;
        rig.unit.setSettings(values);
        rig.takeMessages();

        rig.press(Button::ReadBack);

        QCOMPARE(rig.text("pulses_per_revolution"), QStringLiteral("1"));
        const QList<e2e::Message> messages = rig.takeMessages();
        // The order matters: the box check speaks while the window is being filled, and success is
        // reported after it. The read still counts as successful although one value was replaced.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].text, QStringLiteral("脉冲数不能大于8000"));
        QCOMPARE(messages[1].text, QStringLiteral("读出成功"));
    }

    void aBadReplyChangesNothing_data() {
        QTest::addColumn<sim::Fault::Mode>("fault");
        QTest::newRow("corrupt CRC") << sim::Fault::Mode::CorruptCrc;
        QTest::newRow("no reply") << sim::Fault::Mode::Silent;
        QTest::newRow("one byte too many") << sim::Fault::Mode::ExtraByte;
    }

    void aBadReplyChangesNothing() {
        QFETCH(sim::Fault::Mode, fault);
        WindowRig rig;
        rig.unit.setSettings(WorkedExample());
        // The unit holds the worked example here too, so values taken from a faulty reply would
        // show up in the snapshot.
        rig.unit.setFault({fault, 0});
        HoldOtherSettings(rig.ui());
        const QStringList before = Snapshot(rig.ui());
        rig.takeMessages();

        rig.press(Button::ReadBack);

        QCOMPARE(Snapshot(rig.ui()), before);
        QVERIFY(!rig.portOpen());
        const QList<e2e::Message> messages = rig.takeMessages();
        // All three faults end in the same single message, and the port is closed as after a good
        // reply.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages[0].title, QString());
        QCOMPARE(messages[0].text, QStringLiteral("通信错误"));
    }
};

QTEST_MAIN(ReadBackTest)
#include "read_back_test.moc"
