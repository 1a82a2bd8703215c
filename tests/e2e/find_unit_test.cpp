#include <QApplication>
#include <QInputDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "bench.h"
#include "protocol/command.h"
#include "ui/panels/overlay_panel.h"
#include "ui/panels/unit_search_panel.h"

using e2e::Bench;

using testsupport::Button;

namespace {

// Starts the search from the window's context menu and waits until its result has been shown.
void Find(Bench& bench) {
    bench.form->searchPanel().findAction().trigger();
    QVERIFY(bench.form->busy());
    QVERIFY(bench.form->searchPanel().progress() != nullptr);
    QVERIFY(bench.form->searchPanel().progress()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !bench.form->busy(); }, 20000));
}

}  // namespace

class FindUnitTest : public QObject {
    Q_OBJECT

  private slots:
    // A unit left at 19200 answers nothing at the window's 9600: the search finds it, reading
    // only, and the port and the rate become the lists' choices, stored as the lists store them.
    void aUnitAtAnotherRateIsFoundChosenAndStored() {
        Bench bench(std::chrono::seconds(3), 19200);
        QCOMPARE(bench.ui().Combo22->currentText(), QStringLiteral("9600"));
        // The greyed list says where its rate comes from and how to find another.
        QVERIFY(!bench.ui().Combo22->isEnabled());
        QVERIFY2(bench.ui().Combo22->toolTip().contains(QStringLiteral("“btl.dat”")) &&
                     bench.ui().Combo22->toolTip().contains(QStringLiteral("“查找设备…”")),
                 qPrintable(bench.ui().Combo22->toolTip()));
        // The message box keeps its words; the line under the picture says what to try.
        bench.press(Button::ReadBack);
        const QList<e2e::Message> failed = bench.takeMessages();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].text, QStringLiteral("通信错误"));
        const QString cause = bench.form->overlayPanel().progressText();
        QVERIFY2(cause.startsWith(
                     QStringLiteral("没有回应：请检查串口、波特率（9600）和叠加器的电源")) &&
                     cause.contains(QStringLiteral("“查找设备…”")),
                 qPrintable(cause));
        bench.unit.clearReceived();

        // In the window's context menu, with its shortcut, as the window's other actions.
        QAction& find = bench.form->searchPanel().findAction();
        QVERIFY(bench.form->actions().contains(&find));
        QCOMPARE(find.text(), QStringLiteral("查找设备…"));
        QCOMPARE(find.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        Find(bench);
        const QList<e2e::Message> messages = bench.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("在COM1上找到设备，波特率19200"));
        QCOMPARE(bench.ui().Combo22->currentText(), QStringLiteral("19200"));
        QCOMPARE(bench.ui().Combo1->currentText(), QStringLiteral("COM1"));
        QCOMPARE(bench.fileContent(QStringLiteral("btl.dat")), QByteArray("\"6\"\r\n"));
        QCOMPARE(bench.fileContent(QStringLiteral("Com.TXT")), QByteArray("\"COM1\"\r\n"));
        const protocol::Frame readBack = protocol::FixedFrame(protocol::Command::ReadSettings);
        for (const protocol::Bytes& frame : bench.received()) {
            QCOMPARE(frame, protocol::Bytes(readBack.begin(), readBack.end()));
        }

        bench.press(Button::ReadBack);
        const QList<e2e::Message> read = bench.takeMessages();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].text, QStringLiteral("读出成功"));
        QCOMPARE(bench.form->overlayPanel().progressText(), QString());

        bench.unit.setFault({sim::Fault::Mode::CorruptCrc, 0});
        bench.press(Button::ReadBack);
        bench.takeMessages();
        QVERIFY2(bench.form->overlayPanel().progressText().startsWith(QStringLiteral("校验错误")),
                 qPrintable(bench.form->overlayPanel().progressText()));
    }

    // Two units answer: the user chooses one, and that port and its rate are taken.
    void ofSeveralUnitsTheUserChoosesOne() {
        Bench bench;
        sim::VirtualUnit::Options options;
        options.linkPath = bench.path(QStringLiteral("ttyOther")).toStdString();
        options.baud = 19200;
        sim::VirtualUnit other(options);
        QVERIFY(other.start());
        bench.writeFile(QStringLiteral("ports.txt"),
                        "COM1=" + bench.path(QStringLiteral("ttyTN26")).toUtf8() +
                            "\nCOM2=" + bench.path(QStringLiteral("ttyOther")).toUtf8() + "\n");
        bench.form.reset();
        bench.start(1);
        QCOMPARE(bench.ui().Combo1->currentText(), QStringLiteral("COM1"));
        bench.takeMessages();

        QStringList offered;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                offered = dialog->comboBoxItems();
                dialog->setTextValue(offered.value(1));
                dialog->accept();
            }
        });
        answer.start(20);
        Find(bench);
        QCOMPARE(offered, (QStringList{QStringLiteral("COM1，9600波特"),
                                       QStringLiteral("COM2，19200波特")}));
        QCOMPARE(bench.ui().Combo1->currentText(), QStringLiteral("COM2"));
        QCOMPARE(bench.ui().Combo22->currentText(), QStringLiteral("19200"));
        QCOMPARE(bench.fileContent(QStringLiteral("Com.TXT")), QByteArray("\"COM2\"\r\n"));
        other.stop();
    }

    // No unit at any rate: said, and the lists keep their choices.
    void noUnitIsSaidAndChangesNothing() {
        Bench bench;
        bench.unit.setFault({sim::Fault::Mode::Silent, 0});
        bench.takeMessages();
        Find(bench);
        const QList<e2e::Message> messages = bench.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text,
                 QStringLiteral("没有找到设备：在%1个串口上试了全部11种波特率，都没有回应。"
                                "请检查连线和叠加器的电源。")
                     .arg(bench.ui().Combo1->count()));
        QCOMPARE(bench.ui().Combo22->currentText(), QStringLiteral("9600"));
        QCOMPARE(bench.fileContent(QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
    }

    // The stop ends the search at its next step; nothing is said, nothing chosen.
    void theStopEndsTheSearch() {
        Bench bench;
        bench.unit.setFault({sim::Fault::Mode::Silent, 0});
        bench.takeMessages();
        bench.form->searchPanel().findAction().trigger();
        QVERIFY(bench.waitForReceived(1));
        // The dialog's own button, as the user presses it.
        bench.form->searchPanel().progress()->findChild<QPushButton*>()->click();
        QVERIFY(QTest::qWaitFor([&] { return !bench.form->busy(); }, 5000));
        const QList<e2e::Message> messages = bench.takeMessages();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
        QVERIFY(bench.received().size() < 11);
        QCOMPARE(bench.ui().Combo22->currentText(), QStringLiteral("9600"));
    }
};

QTEST_MAIN(FindUnitTest)
#include "find_unit_test.moc"
