#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include "device/port_errors.h"
#include "link/comm_errors.h"
#include "protocol/settings.h"
#include "protocol/stored_text.h"
#include "ui/panels/text_panel.h"
#include "window_rig.h"

// A QTest data column keeps its values as meta types, so Fault has to be declared as one before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(sim::Fault)

using e2e::WindowRig;
using ui::MessageIcon;

namespace {

// Every stored file of the program directory with its content.
QMap<QString, QByteArray> StoredFiles(const WindowRig& rig) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(rig.dir.path()).entryList(QDir::Files)) {
        if (name != QStringLiteral("ttyTN26")) {
            files.insert(name, rig.fileContent(name));
        }
    }
    return files;
}

// Stored files that a failing action must leave as they are: the last settings written, and the
// text the window holds (write-all stores it before it talks to the unit, whatever follows).
void StoreKnownFiles(WindowRig& rig) {
    rig.writeFile(QStringLiteral("cs.txt"), "0C0303E803E8042007000101010F01010F3E5800");
    rig.writeFile(QStringLiteral("end.txt"), QByteArray::fromStdString(protocol::EncodeStoredText(
                                                 rig.form->textPanel().text().toStdU16String())));
}

QPushButton* Button(WindowRig& rig, const QString& name) {
    return rig.form->findChild<QPushButton*>(name);
}

// One button with the length of a full reply, its reply time-out and the texts expected of it, as
// regular expressions that must match all of what is shown. replyBytes only serves to tell how
// long a slow drip lasts.
struct Action {
    const char* button;
    int replyBytes;
    int timeoutMs;
    const char* success;  // patterns of what the action shows
    const char* failure;
    const char* anyReply;  // what any reply of the right length shows; null: that is a failure too
    bool awaitsAcknowledgement;
};

// The unit's time-outs are fixed; the faults are set just past them, or well inside them.
constexpr int kPastTimeoutMs = 150;
// The gap between dripped bytes, not the whole reply, has to stay inside the time-out: Command1's
// 26 bytes take 25 gaps of 40 ms, about 1000 ms, against a time-out of 150 ms, and success is
// still expected.
constexpr int kFastDripMs = 40;

}  // namespace

class FaultModesTest : public QObject {
    Q_OBJECT

  private slots:
    void eachActionAgainstEachFault_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<sim::Fault>("fault");
        QTest::addColumn<int>(
            "unitBusyMs");  // how long the unit answers on after the action gave up
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("storesSettings");

        using Mode = sim::Fault::Mode;
        const Action actions[] = {
            {"Command10", 2, 550, "设置成功", "设置失败", nullptr, true},
            {"Command5", 25, 200, "读出成功", "通信错误", nullptr, false},
            {"Command2", 2, 550, "预置成功", "预置失败", nullptr, true},
            {"Command3", 2, 550, "清零成功", "清零失败", nullptr, true},
            {"Command4", 5, 1000, "0", "读出失败", "-?-?\\d+", false},
            {"Command6", 2, 550, "预置报警值成功", "预置报警值失败", nullptr, true},
            {"Command7", 2, 1000, "0001", "", "[0-9A-F]{4}", false},
            {"Command1", 26, 150, "[0-9A-F]{52}", "", "[0-9A-F]{52}", false},
        };
        for (const Action& a : actions) {
            const QString success = QString::fromUtf8(a.success);
            const QString failure = QString::fromUtf8(a.failure);
            // Garbage may pass for a reply where anyReply is set: for Command4 the pattern becomes
            // 读出失败|-?-?\d+, for Command7 an empty text or four hex digits.
            const QString garbage =
                a.anyReply ? failure + '|' + QString::fromUtf8(a.anyReply) : failure;
            const int slowDrip = a.timeoutMs + kPastTimeoutMs;
            const int delay = a.timeoutMs + kPastTimeoutMs;
            // The busy time of a slow drip counts the first byte as sent at once and the action as
            // giving up one time-out later, while the unit drips on. For Command5 the gap is 200 +
            // 150 = 350 ms, so the unit stays busy for 350 * 24 - 200 = 8200 ms more. A delayed
            // reply comes 150 ms after the time-out, whatever the action.
            const struct {
                const char* name;
                sim::Fault fault;
                int unitBusyMs;
                QString outcome;
            } rows[] = {
                {"silent", {Mode::Silent, 0}, 0, failure},
                {"nak", {Mode::Nak, 0}, 0, a.awaitsAcknowledgement ? failure : success},
                {"corrupt-crc",
                 {Mode::CorruptCrc, 0},
                 0,
                 QLatin1String(a.button) == "Command5" ? failure : success},
                {"extra-byte", {Mode::ExtraByte, 0}, 0, failure},
                {"slow drip",
                 {Mode::Drip, slowDrip},
                 slowDrip * (a.replyBytes - 1) - a.timeoutMs,
                 failure},
                {"fast drip", {Mode::Drip, kFastDripMs}, 0, success},
                {"delay", {Mode::Delay, delay}, delay - a.timeoutMs, failure},
                {"garbage", {Mode::Garbage, 0}, 0, garbage},
                {"hangup", {Mode::Hangup, 0}, 0, failure},
            };
            for (const auto& row : rows) {
                // Of the Command10 rows, only corrupt-crc and fast drip expect success, so only
                // these two expect new settings in "cs.txt".
                const bool succeeds = row.outcome == success;
                QTest::addRow("%s %s", a.button, row.name)
                    << a.button << row.fault << row.unitBusyMs << row.outcome
                    << (succeeds && QLatin1String(a.button) == "Command10");
            }
        }
    }

    void eachActionAgainstEachFault() {
        QFETCH(QString, button);
        QFETCH(sim::Fault, fault);
        QFETCH(int, unitBusyMs);
        QFETCH(QString, outcome);
        QFETCH(bool, storesSettings);
        WindowRig rig;
        StoreKnownFiles(rig);
        QMap<QString, QByteArray> expectedFiles = StoredFiles(rig);
        if (storesSettings) {
            expectedFiles[QStringLiteral("cs.txt")] = QByteArray::fromStdString(
                protocol::StoredSettings(rig.form->settingsModel().values));
        }
        rig.unit.setFault(fault);
        rig.takeMessages();

        rig.press(Button(rig, button));

        // What the action showed: the text of its one message box, or for the dump, which shows
        // none, the text it put into Text7.
        const QList<e2e::Message> messages = rig.takeMessages();
        QString shown;
        if (button == QStringLiteral("Command1")) {
            QCOMPARE(messages.size(), 0);
            shown = rig.ui().Text7->toPlainText();
        } else {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].title, QString());
            shown = messages[0].text;
        }
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(outcome))
                     .match(shown)
                     .hasMatch(),
                 qPrintable(QStringLiteral("shown \"%1\", expected \"%2\"").arg(shown, outcome)));
        QVERIFY(!rig.portOpen());
        QCOMPARE(StoredFiles(rig), expectedFiles);

        // Once the unit has finished its faulty answer, the window and the line serve the next
        // action. However slow a busy machine makes the unit's pauses, the answer ends.
        QVERIFY(QTest::qWaitFor([&] { return !rig.unit.answering(); }, 4 * unitBusyMs + 5000));
        rig.unit.setFault({});
        rig.press(rig.ui().Command3);
        const QList<e2e::Message> next = rig.takeMessages();
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0].text, QStringLiteral("清零成功"));
        QVERIFY(!rig.portOpen());
    }

    void aPortThatCannotBeOpenedEndsEveryAction_data() {
        QTest::addColumn<QString>("button");
        for (const char* button : {"Command10", "Command5", "Command2", "Command3", "Command4",
                                   "Command6", "Command7", "Command1"}) {
            QTest::newRow(button) << button;
        }
    }

    void aPortThatCannotBeOpenedEndsEveryAction() {
        QFETCH(QString, button);
        WindowRig rig;
        StoreKnownFiles(rig);
        const QMap<QString, QByteArray> before = StoredFiles(rig);
        rig.unit.stop();
        rig.takeMessages();

        rig.press(Button(rig, button));

        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages[0].text, device::PortErrorMessage(seriallink::kNoSuchPort));
        QVERIFY(!rig.portOpen());
        QCOMPARE(StoredFiles(rig), before);
        QCOMPARE(rig.received().size(), std::size_t{0});
    }
};

QTEST_MAIN(FaultModesTest)
#include "fault_modes_test.moc"
