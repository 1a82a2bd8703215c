#include <QDir>
#include <QMap>
#include <QTest>

#include "bench.h"
#include "link/comm_errors.h"
#include "operations/editor_text.h"
#include "protocol/stored_text.h"

using e2e::Bench;
using operations::MessageIcon;

namespace {

// Every stored file of the program directory with its content.
QMap<QString, QByteArray> StoredFiles(const Bench& bench) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(bench.dir.path()).entryList(QDir::Files)) {
        if (name != QStringLiteral("ttyTN26")) {
            files.insert(name, bench.fileContent(name));
        }
    }
    return files;
}

// Stored files that a failing action must leave as they are: the last settings written, and the
// text the window holds (write-all stores it before it talks to the unit, whatever follows).
void StoreKnownFiles(Bench& bench) {
    bench.writeFile(QStringLiteral("cs.txt"), "0C0303E803E8042007000101010F01010F3E5800");
    bench.writeFile(QStringLiteral("end.txt"),
                    QByteArray::fromStdString(protocol::EncodeStoredText(
                        operations::EditorText(bench.ui()).toStdU16String())));
}

QPushButton* Button(Bench& bench, const QString& name) {
    return bench.window->findChild<QPushButton*>(name);
}

}  // namespace

class FaultModesTest : public QObject {
    Q_OBJECT

  private slots:
    void eachActionAgainstEachFault_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<sim::Fault::Mode>("fault");
        QTest::addColumn<QString>("message");

        using Mode = sim::Fault::Mode;
        const struct {
            const char* button;
            const char* failure;
            const char* successDespiteNak;  // the unit answers this one with data, not an ack
        } actions[] = {
            {"Command10", "设置失败", nullptr}, {"Command5", "通信错误", "读出成功"},
            {"Command2", "预置失败", nullptr},  {"Command3", "清零失败", nullptr},
            {"Command4", "读出失败", "0"},      {"Command6", "预置报警值失败", nullptr},
        };
        const struct {
            const char* name;
            Mode mode;
        } faults[] = {
            {"silent", Mode::Silent},
            {"nak", Mode::Nak},
            {"extra-byte", Mode::ExtraByte},
            {"hangup", Mode::Hangup},
        };
        for (const auto& action : actions) {
            for (const auto& fault : faults) {
                const bool succeeds = fault.mode == Mode::Nak && action.successDespiteNak;
                QTest::addRow("%s %s", action.button, fault.name)
                    << action.button << fault.mode
                    << QString::fromUtf8(succeeds ? action.successDespiteNak : action.failure);
            }
        }
    }

    void eachActionAgainstEachFault() {
        QFETCH(QString, button);
        QFETCH(sim::Fault::Mode, fault);
        QFETCH(QString, message);
        Bench bench;
        StoreKnownFiles(bench);
        const QMap<QString, QByteArray> before = StoredFiles(bench);
        bench.unit.setFault({fault, 0});
        bench.takeMessages();

        Button(bench, button)->click();

        const QList<e2e::Message> messages = bench.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, message);
        QCOMPARE(messages[0].title, QString());
        QVERIFY(!bench.portOpen());
        QCOMPARE(StoredFiles(bench), before);

        // The window and the line are ready for the next action.
        bench.unit.setFault({});
        bench.ui().Command3->click();
        QCOMPARE(bench.takeMessages().last().text, QStringLiteral("清零成功"));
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
        Bench bench;
        StoreKnownFiles(bench);
        const QMap<QString, QByteArray> before = StoredFiles(bench);
        bench.unit.stop();
        bench.takeMessages();

        Button(bench, button)->click();

        const QList<e2e::Message> messages = bench.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages[0].text, seriallink::CommErrorMessage(seriallink::kNoSuchPort));
        QVERIFY(!bench.portOpen());
        QCOMPARE(StoredFiles(bench), before);
        QCOMPARE(bench.received().size(), std::size_t{0});
    }
};

QTEST_MAIN(FaultModesTest)
#include "fault_modes_test.moc"
