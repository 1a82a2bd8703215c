/*
 * Presses the window's save button and checks everything it leaves behind: the frames at the
 * virtual unit, the stored files, the messages and the state of the port. A successful save sends
 * five frames, the text first and the settings last, and keeps the text in end.txt and the
 * settings in cs.txt. The other tests break one condition at a time: a text too long, a bad box,
 * files that cannot be written, and a unit that refuses. Messages are taken before a press so that
 * only its own are counted.
 */
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTest>

#include "protocol/codepage936.h"
#include "support/first_run_bytes.h"
#include "window_rig.h"

using e2e::Hex;
using e2e::WindowRig;
using ui::MessageIcon;

using testsupport::Button;

namespace {

// As a QStringList, a mismatch makes QCOMPARE name the first entry that differs.
QStringList Listed(const std::vector<std::string>& frames) {
    QStringList list;
    for (const std::string& frame : frames) {
        list << QString::fromStdString(frame);
    }
    return list;
}

// The window as in the worked example of the settings block.
void HoldWorkedExample(testsupport::WindowFixture& w) {
    // The values are set in the order in which the settings block carries them. Row 12 is 0C,
    // column 3 is 03, the two values of 1000 are 03E8 each, and the alarm of 999000 takes three
    // bytes, 0F3E58.
    w.set("time_row", 12);
    w.set("time_column", 3);
    w.set("pulses_per_revolution", 1000);
    w.set("circumference_mm", 1000);
    w.set("horizontal_shift", 4);
    w.set("vertical_shift", 32);
    w.set("line_spacing", 7);
    w.set("time_mode", 0);
    w.set("time_shown", 1);
    w.set("text_shown", 1);
    w.set("value_row", 1);
    w.set("value_column", 15);
    w.set("character_width", 1);
    w.set("counting", 1);
    w.set("alarm_mm", 999000);
    w.set("range", 0);
}

}  // namespace

class WriteAllTest : public QObject {
    Q_OBJECT

  private slots:
    // tn26ctl's profiles take their missing keys from the same first run (tests/ctl).
    void theFirstRunSendsTheDesignTextAndSettings() {
        WindowRig rig;
        rig.press(Button::Save);
        // The clock differs from run to run, so it is left out before the frames are compared with
        // the fixed list.
        QCOMPARE(Listed(testsupport::FramesWithoutClock(rig.received())),
                 Listed(testsupport::kFirstRunFrames));
    }

    void sendsTextThenSettingsAndRemembersBoth() {
        WindowRig rig;
        Ui::Form1& ui = rig.ui();
        HoldWorkedExample(rig);
        rig.set("text_row", 2);
        rig.set("text_column", 5);
        // Covers the conversions of the text block: a Latin letter, a Chinese character, a line
        // break, a space and a digit.
        ui.RichTextBox1->setPlainText(QStringLiteral("A中\n文 1"));
        rig.takeMessages();
        // The port is closed before and after: the save opens it for itself and closes it when
        // done.
        QVERIFY(!rig.portOpen());

        rig.press(Button::Save);

        // Each character takes two bytes: A and 1 go out as the full-width A3C1 and A3B1, the
        // space as A1A1 and the line break as 1313. Row 02 and column 05 follow. The second frame
        // announces this length: 6 * 2 + 2 = 14, or 0E.
        const std::vector<protocol::Bytes> expected = {
            Hex("55 12 00 00 FF"),
            Hex("55 13 0E 05 FF"),
            Hex("A3C1 D6D0 1313 CEC4 A1A1 A3B1 02 05"),
            Hex("55 17 00 00 FF"),
            Hex("03 55 15 01 11 05 19 0C 03 03 E8 03 E8 04 20 07 00 01 01 01 0F 01 01 0F 3E 58 00"),
        };
        QCOMPARE(e2e::HexOf(rig.received()), e2e::HexOf(expected));
        const std::vector<sim::Received> log = rig.unit.received();
        // The pauses follow the first frame and the text block. Each must last at least 100 - 20 =
        // 80 ms as the unit sees it.
        QVERIFY(log[1].at - log[0].at >= WindowRig::kSettlePause - WindowRig::kLineJitter);
        QVERIFY(log[3].at - log[2].at >= WindowRig::kSettlePause - WindowRig::kLineJitter);

        // The file holds the last 20 bytes of the settings block as hex digits, without the seven
        // bytes before them.
        QCOMPARE(rig.fileContent(QStringLiteral("cs.txt")),
                 QByteArray("0C0303E803E8042007000101010F01010F3E5800"));
        // The stored text keeps its characters as typed, not in full width, and its line break
        // becomes CR LF.
        QCOMPARE(rig.fileContent(QStringLiteral("end.txt")),
                 QByteArray::fromStdString(protocol::ToCodePage936(u"A中\r\n文 1")));
        QVERIFY(!rig.portOpen());
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::None);
        QCOMPARE(messages[0].title, QString());
        QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
    }

    void aTextOverTheLimitIsStoredWholeAndSentCut() {
        WindowRig rig;
        const QString longText = QString(125, QChar(u'中'));
        // The editor's own check would cut the text at once; the file keeps it as typed.
        QSignalBlocker quiet(rig.ui().RichTextBox1);
        rig.ui().RichTextBox1->setPlainText(longText);
        // Signals are on again before the press, so the save runs with the editor behaving as
        // usual.
        quiet.unblock();
        rig.takeMessages();

        rig.press(Button::Save);

        QCOMPARE(rig.fileContent(QStringLiteral("end.txt")),
                 QByteArray::fromStdString(protocol::ToCodePage936(longText.toStdU16String())));
        // The editor is left with the 120 characters that were sent, while the file above has all
        // 125.
        QCOMPARE(rig.ui().RichTextBox1->toPlainText(), QString(120, QChar(u'中')));
        QVERIFY(rig.waitForReceived(5));
        // The length byte counts the cut text: 120 * 2 + 2 = 242.
        QCOMPARE(int{rig.received()[1][2]}, 242);
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].text,
                 QStringLiteral("超出范围，一次最多能发送120个字符，目前共有125个字符"));
        QCOMPARE(messages[1].text, QStringLiteral("设置成功"));
    }

    // Qt Test runs refusedBoxes once for each row here. A value that counts as zero has its box
    // emptied, while a negative one stays as typed for the user to correct.
    void refusedBoxes_data() {
        QTest::addColumn<QString>("pulses");
        QTest::addColumn<QString>("circumference");
        QTest::addColumn<QString>("alarm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxes");  // Text4, Text2, Text3 afterwards

        const QString p = QStringLiteral("1000");
        const QString a = QStringLiteral("999000");
        // Both boxes are empty but only the pulses are reported, so the check stops at the first
        // bad box.
        QTest::newRow("pulses empty, circumference empty") << ""
                                                           << "" << a << "脉冲数不能为空"
                                                           << "||999000";
        QTest::newRow("pulses 0") << "0" << p << a << "脉冲数不能为0"
                                  << "|1000|999000";
        QTest::newRow("pulses 0.4") << "0.4" << p << a << "脉冲数不能为0"
                                    << "|1000|999000";
        // 0.5 counts as zero; rounding it up to 1 would have made it a valid number of pulses.
        QTest::newRow("pulses 0.5") << "0.5" << p << a << "脉冲数不能为0"
                                    << "|1000|999000";
        QTest::newRow("pulses -0.4") << "-0.4" << p << a << "脉冲数不能为0"
                                     << "|1000|999000";
        // The circumference of 0 keeps its box, since the refusal of the pulses comes first.
        QTest::newRow("pulses negative, circumference 0")
            << "-5"
            << "0" << a << "脉冲数有效值1-8000的十进制数"
            << "-5|0|999000";
        QTest::newRow("circumference empty") << p << "" << a << "同步转动轮周长不能为空"
                                             << "1000||999000";
        QTest::newRow("circumference 0") << p << "0" << a << "同步转动轮周长不能为0"
                                         << "1000||999000";
        QTest::newRow("circumference negative")
            << p << "-1000" << a << "同步转动轮直径有效值1-8000mm的十进制数"
            << "1000|-1000|999000";
        QTest::newRow("alarm empty") << p << p << ""
                                     << "报警值不能为空"
                                     << "1000|1000|";
        QTest::newRow("alarm 0.4") << p << p << "0.4"
                                   << "报警值不能为0"
                                   << "1000|1000|";
        QTest::newRow("alarm negative") << p << p << "-2.5"
                                        << "报警有效值必须为1-9999999mm的十进制数"
                                        << "1000|1000|-2.5";
    }

    void refusedBoxes() {
        QFETCH(QString, pulses);
        QFETCH(QString, circumference);
        QFETCH(QString, alarm);
        QFETCH(QString, message);
        QFETCH(QString, boxes);
        WindowRig rig;
        Ui::Form1& ui = rig.ui();
        rig.set("pulses_per_revolution", pulses);
        rig.set("circumference_mm", circumference);
        rig.set("alarm_mm", alarm);
        ui.RichTextBox1->setPlainText(QStringLiteral("ab"));
        // Filling the boxes raises no message, so the one counted below comes from the save.
        QCOMPARE(rig.takeMessages().size(), 0);

        rig.press(Button::Save);

        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages[0].title, QStringLiteral("错误"));
        QCOMPARE(messages[0].text, message);
        QCOMPARE(QStringList({rig.text("pulses_per_revolution"), rig.text("circumference_mm"),
                              rig.text("alarm_mm")})
                     .join(QLatin1Char('|')),
                 boxes);
        // Leaves time for a frame that should not have been sent to show up.
        QTest::qWait(100);
        QCOMPARE(rig.received().size(), std::size_t{0});
        // A refusal leaves the port open and the text already stored, but writes no settings file.
        QVERIFY(rig.portOpen());
        QCOMPARE(rig.fileContent(QStringLiteral("end.txt")), QByteArray("ab"));
        QCOMPARE(rig.fileContent(QStringLiteral("cs.txt")), QByteArray("<missing>"));
    }

    void storedFilesThatCannotBeWrittenDoNotStopTheWrite() {
        WindowRig rig;
        // A directory in a file's place cannot be replaced, whoever runs the tests.
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("end.txt")));
        QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("cs.txt")));
        rig.takeMessages();

        rig.press(Button::Save);

        // All five frames go out, as in a save whose files can be written.
        QCOMPARE(rig.received().size(), std::size_t{5});
        QVERIFY(QFileInfo(rig.path(QStringLiteral("cs.txt"))).isDir());
        // Each failure is told, naming its file; the unit has the settings all the same.
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 3);
        // The messages come in the order of the work: the text's file, the settings' file, then
        // the success.
        for (const auto& [message, name] : {std::pair{messages[0], QStringLiteral("end.txt")},
                                            std::pair{messages[1], QStringLiteral("cs.txt")}}) {
            QCOMPARE(message.title, QStringLiteral("错误"));
            QVERIFY2(message.text.contains(rig.path(name)), qPrintable(message.text));
        }
        QCOMPARE(messages[2].text, QStringLiteral("设置成功"));
        QVERIFY(!rig.portOpen());
    }

    void aRefusedSettingsBlockKeepsTheStoredSettings() {
        WindowRig rig;
        rig.writeFile(QStringLiteral("cs.txt"), "0C0303E803E8042007000101010F01010F3E5800");
        rig.unit.setFault({sim::Fault::Mode::Nak, 0});
        // The stored block holds 03E8, 1000 pulses. With 2000 in the box, a save that stored its
        // settings despite the refusal would change the file.
        rig.set("pulses_per_revolution", QStringLiteral("2000"));
        rig.takeMessages();

        rig.press(Button::Save);

        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        // The unit's refusal has an empty title, unlike a refused box, which is titled as an
        // error.
        QCOMPARE(messages[0].title, QString());
        QCOMPARE(messages[0].text, QStringLiteral("设置失败"));
        QCOMPARE(rig.fileContent(QStringLiteral("cs.txt")),
                 QByteArray("0C0303E803E8042007000101010F01010F3E5800"));
        QVERIFY(!rig.portOpen());
    }
};

QTEST_MAIN(WriteAllTest)
#include "write_all_test.moc"
