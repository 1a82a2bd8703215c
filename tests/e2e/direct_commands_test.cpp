/*
 * Presses the window's single-command buttons against a simulated unit and checks both ends: the
 * exact bytes the unit received, the state it then holds, and what the user is shown. Each test
 * builds its own rig, so no count, fault or open port carries over from one data row to the next.
 * Messages raised while the boxes are being filled are dropped before the press, so that the later
 * count covers the press alone. An action that has run to its end must leave the port closed,
 * whether it succeeded or not.
 */
#include <QTest>

#include "protocol/hex_text.h"
#include "ui/panels/diagnostics_panel.h"
#include "window_rig.h"

using e2e::WindowRig;
using ui::MessageIcon;

using testsupport::Button;

namespace {

// Takes the messages out of the rig, so a later count starts from none. A failing QCOMPARE returns
// from this helper only: the test is marked as failed, but its remaining lines still run.
void ExpectOnlyMessage(WindowRig& rig, MessageIcon icon, const QString& title,
                       const QString& text) {
    const QList<e2e::Message> messages = rig.takeMessages();
    // Has to come first, as messages[0] needs an entry to read.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, icon);
    QCOMPARE(messages[0].title, title);
    QCOMPARE(messages[0].text, text);
}

}  // namespace

class DirectCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected frame is 55, then 25 for plus or 24 for minus, then the magnitude in three
    // bytes, high byte first: 1000 is 0003E8. The count column carries the sign the unit must end
    // up with.
    void preset_data() {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<qint64>("count");
        QTest::newRow("+1000") << "+"
                               << "1000"
                               << "552500 03E8" << qint64{1000};
        QTest::newRow("-1000") << "-"
                               << "1000"
                               << "552400 03E8" << qint64{-1000};
        QTest::newRow("largest") << "+"
                                 << "9999999"
                                 << "5525 98967F" << qint64{9999999};
        // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would
        // send 3 here.
        QTest::newRow("2.5") << "+"
                             << "2.5"
                             << "5525 000002" << qint64{2};
        QTest::newRow("3.5") << "+"
                             << "3.5"
                             << "5525 000004" << qint64{4};
        // Pins single precision: at 2^22 neighbouring floats lie 0.5 apart, so 4194304.7 becomes
        // 4194304.5, and that half goes to the even 4194304. In double precision the result would
        // be 4194305.
        QTest::newRow("2^22 + 0.7") << "+"
                                    << "4194304.7"
                                    << "5525 400000" << qint64{4194304};
        // A minus typed into the value box passes when the number rounds to zero, whereas -5 is
        // refused in refusals(). The 24 still comes from the sign box.
        QTest::newRow("-0.3 is zero") << "-"
                                      << "-0.3"
                                      << "5524 000000" << qint64{0};
    }

    void preset() {
        QFETCH(QString, sign);
        QFETCH(QString, value);
        QFETCH(QString, frame);
        QFETCH(qint64, count);
        WindowRig rig;
        rig.unit.setCount(77);
        rig.ui().Text6->setText(sign);
        rig.ui().Text5->setText(value);
        rig.takeMessages();

        rig.press(Button::Preset);

        // The spaces in the table only group the digits, so they are removed before comparing.
        QCOMPARE(e2e::HexOf(rig.received()), QString(frame).remove(QLatin1Char(' ')));
        QCOMPARE(rig.unit.state().count, count);
        ExpectOnlyMessage(rig, MessageIcon::None, QString(), QStringLiteral("预置成功"));
        QVERIFY(!rig.portOpen());
    }

    void refusals_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("preset empty") << "Text5"
                                      << ""
                                      << "预置测试值不能为空";
        QTest::newRow("preset negative") << "Text5"
                                         << "-5"
                                         << "预置测试值必须为1-9999999mm的十进制数";
        QTest::newRow("alarm empty") << "Text3"
                                     << ""
                                     << "报警值不能为空";
        QTest::newRow("alarm negative") << "Text3"
                                        << "-1000"
                                        << "报警有效值必须为1-9999999mm的十进制数";
    }

    // A refused value must stay in its box for the user to correct, and neither open the port nor
    // send a byte.
    void refusals() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        WindowRig rig;
        auto* field = rig.form->findChild<QLineEdit*>(box);
        field->setText(text);
        rig.takeMessages();

        rig.press(box == "Text5" ? rig.button(Button::Preset) : rig.button(Button::SetAlarm));

        ExpectOnlyMessage(rig, MessageIcon::Critical, QStringLiteral("错误"), message);
        QCOMPARE(field->text(), text);
        QVERIFY(!rig.portOpen());
        // Gives a frame sent by mistake time to arrive; checked at once, the count could be zero
        // merely because it was early.
        QTest::qWait(50);
        QCOMPARE(rig.received().size(), std::size_t{0});
    }

    void clear() {
        WindowRig rig;
        rig.unit.setCount(5000);

        rig.press(Button::Clear);

        // The same bytes as a preset of plus zero.
        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("5525000000"));
        QCOMPARE(rig.unit.state().count, 0);
        ExpectOnlyMessage(rig, MessageIcon::None, QString(), QStringLiteral("清零成功"));
        QVERIFY(!rig.portOpen());
    }

    void readCount_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("silent");
        // The icon travels as an int, which needs no meta-type declaration, and is cast back for
        // the comparison.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("message");
        QTest::newRow("999000") << qint64{999000} << false << int(MessageIcon::None) << "999000";
        QTest::newRow("-1000") << qint64{-1000} << false << int(MessageIcon::None) << "-1000";
        // The unit holds 5 but never answers, so the failure text must appear instead of a number.
        QTest::newRow("no reply") << qint64{5} << true << int(MessageIcon::Critical) << "读出失败";
    }

    void readCount() {
        QFETCH(qint64, count);
        QFETCH(bool, silent);
        QFETCH(int, icon);
        QFETCH(QString, message);
        WindowRig rig;
        rig.unit.setCount(count);
        if (silent) {
            rig.unit.setFault({sim::Fault::Mode::Silent, 0});
        }
        const auto started = std::chrono::steady_clock::now();

        rig.press(Button::ReadCount);

        if (silent) {
            // Only a lower bound: giving up before the full second would cut off a slow unit,
            // while a busy machine may well take longer.
            QVERIFY(std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(1000));
        }
        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("5526272829"));
        ExpectOnlyMessage(rig, MessageIcon(icon), QString(), message);
        QVERIFY(!rig.portOpen());
    }

    void setAlarm() {
        WindowRig rig;
        rig.set("alarm_mm", QStringLiteral("1000"));
        rig.takeMessages();

        rig.press(Button::SetAlarm);

        // The second part is the alarm in three bytes and the low byte of their sum: 00 + 03 + E8
        // = EB. The space belongs to the compared text here, unlike in preset().
        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("5527010203 0003E8EB"));
        QCOMPARE(rig.unit.state().alarm, 1000u);
        ExpectOnlyMessage(rig, MessageIcon::None, QString(), QStringLiteral("预置报警值成功"));
        QVERIFY(!rig.portOpen());
    }

    void escapeSetsTheAlarm() {
        WindowRig rig;
        rig.set("alarm_mm", QStringLiteral("9999999"));
        rig.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
        rig.takeMessages();

        rig.pressKey(Qt::Key_Escape);

        // Here the sum overflows a byte: 98 + 96 + 7F = 1AD, of which only AD is sent.
        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("5527010203 98967FAD"));
        ExpectOnlyMessage(rig, MessageIcon::None, QString(), QStringLiteral("预置报警值成功"));
    }

    void rowPreviewReachesTheUnitOnlyWhileThePortIsOpen() {
        WindowRig rig;
        // A write-all stopped by a box check leaves the port open.
        rig.box("pulses_per_revolution").clear();
        rig.press(Button::Save);
        QVERIFY(rig.portOpen());
        rig.takeMessages();

        rig.ui().Combo2->setCurrentText(QStringLiteral("3"));
        // Choosing a list entry is not a button press that the rig waits out, so the frame has to
        // be awaited.
        QVERIFY(rig.waitForReceived(1));
        // Entry "3" goes out as 02, one less than its text. As this is the sole frame, the stopped
        // write-all sent nothing.
        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("55030200FF"));
        QCOMPARE(rig.unit.state().timeRowPreview, 2);
        QVERIFY(rig.portOpen());

        // Used for its side effect: a completed command closes the port that the stopped write-all
        // had left open.
        rig.press(Button::Clear);
        rig.unit.clearReceived();
        rig.ui().Combo2->setCurrentText(QStringLiteral("5"));
        QTest::qWait(100);
        QCOMPARE(rig.received().size(), std::size_t{0});
        QVERIFY(!rig.portOpen());
        QCOMPARE(rig.takeMessages().size(), 1);  // only the clear's
    }

    void diagnosticQueryShowsTheRawReply() {
        WindowRig rig;

        rig.press(Button::Query);

        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("55FD272829"));
        // The two reply bytes appear as plain hex digits, and the critical icon is expected even
        // though the unit answered.
        ExpectOnlyMessage(rig, MessageIcon::Critical, QString(), QStringLiteral("0001"));
        QVERIFY(!rig.portOpen());
    }

    void diagnosticDumpFillsText7() {
        WindowRig rig;
        // Writes the window's settings to the unit first, so that the dump has known contents to
        // be compared with.
        rig.press(Button::Save);
        rig.unit.clearReceived();
        const sim::UnitState unit = rig.unit.state();
        const protocol::SettingsBlockBytes block =
            protocol::SettingsBlock(unit.clock, unit.settings);

        rig.press(Button::Dump);

        QCOMPARE(e2e::HexOf(rig.received()), QStringLiteral("5520200000"));
        const QString dump = rig.ui().Text7->toPlainText();
        // Two digits for each of the 26 bytes read, which are the start of the settings block.
        QCOMPARE(dump.size(), 52);
        QCOMPARE(dump,
                 QString::fromStdString(protocol::HexText(protocol::ByteView(block).first(26))));
        QVERIFY(!rig.portOpen());

        rig.unit.setFault({sim::Fault::Mode::Silent, 0});
        rig.press(Button::Dump);
        // A dump without a reply empties the box, so the earlier dump cannot pass for a fresh one.
        QCOMPARE(rig.ui().Text7->toPlainText(), QString());
        QCOMPARE(rig.takeMessages().size(), 1);  // the write-all's, none of the dump's
    }

    // The caption is the high and low byte of a 16-bit value in hex, without leading zeros: 8000
    // is 1F40, shown as 1F=40, and 2 is shown as 0=2.
    void circumferenceInHex_data() {
        QTest::addColumn<QString>("circumference");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1000") << "1000"
                              << "3=E8";
        QTest::newRow("255") << "255"
                             << "0=FF";
        QTest::newRow("8000") << "8000"
                              << "1F=40";
        QTest::newRow("2.5") << "2.5"
                             << "0=2";
        // In 16-bit two's complement -1 is FFFF, so both halves read FF.
        QTest::newRow("-1 as its two bytes") << "-1"
                                             << "FF=FF";
        QTest::newRow("empty leaves the caption") << ""
                                                  << "Label21";
    }

    void circumferenceInHex() {
        QFETCH(QString, circumference);
        QFETCH(QString, caption);
        WindowRig rig;
        rig.set("circumference_mm", circumference);

        rig.form->diagnosticsPanel().ShowCircumferenceHex();

        QCOMPARE(rig.ui().Label21->text(), caption);
        QCOMPARE(rig.received().size(), std::size_t{0});
    }
};

QTEST_MAIN(DirectCommandsTest)
#include "direct_commands_test.moc"
