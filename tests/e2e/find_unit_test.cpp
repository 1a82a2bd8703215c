#include <QApplication>
#include <QInputDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "protocol/command.h"
#include "ui/panels/overlay_panel.h"
#include "ui/panels/unit_search_panel.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

// Starts the search from the window's context menu and waits until its result has been shown.
void Find(WindowRig& rig) {
    rig.form->searchPanel().findAction().trigger();
    QVERIFY(rig.form->busy());
    QVERIFY(rig.form->searchPanel().progress() != nullptr);
    QVERIFY(rig.form->searchPanel().progress()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !rig.form->busy(); }, 20000));
}

}  // namespace

class FindUnitTest : public QObject {
    Q_OBJECT

  private slots:
    // A unit left at 19200 answers nothing at the window's 9600: the search finds it, reading
    // only, and the port and the rate become the lists' choices, stored as the lists store them.
    void aUnitAtAnotherRateIsFoundChosenAndStored() {
        WindowRig rig(std::chrono::seconds(3), 19200);
        QCOMPARE(rig.ui().Combo22->currentText(), QStringLiteral("9600"));
        // The greyed list says where its rate comes from and how to find another.
        QVERIFY(!rig.ui().Combo22->isEnabled());
        QVERIFY2(rig.ui().Combo22->toolTip().contains(QStringLiteral("“btl.dat”")) &&
                     rig.ui().Combo22->toolTip().contains(QStringLiteral("“查找设备…”")),
                 qPrintable(rig.ui().Combo22->toolTip()));
        // The message box keeps its words; the line under the picture says what to try.
        rig.press(Button::ReadBack);
        const QList<e2e::Message> failed = rig.takeMessages();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].text, QStringLiteral("通信错误"));
        const QString cause = rig.form->overlayPanel().progressText();
        QVERIFY2(cause.startsWith(
                     QStringLiteral("没有回应：请检查串口、波特率（9600）和叠加器的电源")) &&
                     cause.contains(QStringLiteral("“查找设备…”")),
                 qPrintable(cause));
        rig.unit.clearReceived();

        // In the window's context menu, with its shortcut, as the window's other actions.
        QAction& find = rig.form->searchPanel().findAction();
        QVERIFY(rig.form->actions().contains(&find));
        QCOMPARE(find.text(), QStringLiteral("查找设备…"));
        QCOMPARE(find.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        Find(rig);
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("在COM1上找到设备，波特率19200"));
        QCOMPARE(rig.ui().Combo22->currentText(), QStringLiteral("19200"));
        QCOMPARE(rig.ui().Combo1->currentText(), QStringLiteral("COM1"));
        QCOMPARE(rig.fileContent(QStringLiteral("btl.dat")), QByteArray("\"6\"\r\n"));
        QCOMPARE(rig.fileContent(QStringLiteral("Com.TXT")), QByteArray("\"COM1\"\r\n"));
        const protocol::Frame readBack = protocol::FixedFrame(protocol::Command::ReadSettings);
        for (const protocol::Bytes& frame : rig.received()) {
            QCOMPARE(frame, protocol::Bytes(readBack.begin(), readBack.end()));
        }

        rig.press(Button::ReadBack);
        const QList<e2e::Message> read = rig.takeMessages();
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].text, QStringLiteral("读出成功"));
        QCOMPARE(rig.form->overlayPanel().progressText(), QString());

        rig.unit.setFault({sim::Fault::Mode::CorruptCrc, 0});
        rig.press(Button::ReadBack);
        rig.takeMessages();
        QVERIFY2(rig.form->overlayPanel().progressText().startsWith(QStringLiteral("校验错误")),
                 qPrintable(rig.form->overlayPanel().progressText()));
    }

    // Two units answer: the user chooses one, and that port and its rate are taken.
    void ofSeveralUnitsTheUserChoosesOne() {
        WindowRig rig;
        sim::VirtualUnit::Options options;
        options.linkPath = rig.path(QStringLiteral("ttyOther")).toStdString();
        options.baud = 19200;
        sim::VirtualUnit other(options);
        QVERIFY(other.start());
        rig.writeFile(QStringLiteral("ports.txt"),
                      "COM1=" + rig.path(QStringLiteral("ttyTN26")).toUtf8() +
                          "\nCOM2=" + rig.path(QStringLiteral("ttyOther")).toUtf8() + "\n");
        rig.form.reset();
        rig.start(1);
        QCOMPARE(rig.ui().Combo1->currentText(), QStringLiteral("COM1"));
        rig.takeMessages();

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
        Find(rig);
        QCOMPARE(offered, (QStringList{QStringLiteral("COM1，9600波特"),
                                       QStringLiteral("COM2，19200波特")}));
        QCOMPARE(rig.ui().Combo1->currentText(), QStringLiteral("COM2"));
        QCOMPARE(rig.ui().Combo22->currentText(), QStringLiteral("19200"));
        QCOMPARE(rig.fileContent(QStringLiteral("Com.TXT")), QByteArray("\"COM2\"\r\n"));
        other.stop();
    }

    // No unit at any rate: said, and the lists keep their choices.
    void noUnitIsSaidAndChangesNothing() {
        WindowRig rig;
        rig.unit.setFault({sim::Fault::Mode::Silent, 0});
        rig.takeMessages();
        Find(rig);
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text,
                 QStringLiteral("没有找到设备：在%1个串口上试了全部11种波特率，都没有回应。"
                                "请检查连线和叠加器的电源。")
                     .arg(rig.ui().Combo1->count()));
        QCOMPARE(rig.ui().Combo22->currentText(), QStringLiteral("9600"));
        QCOMPARE(rig.fileContent(QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
    }

    // The stop ends the search at its next step; nothing is said, nothing chosen.
    void theStopEndsTheSearch() {
        WindowRig rig;
        rig.unit.setFault({sim::Fault::Mode::Silent, 0});
        rig.takeMessages();
        rig.form->searchPanel().findAction().trigger();
        QVERIFY(rig.waitForReceived(1));
        // The dialog's own button, as the user presses it.
        rig.form->searchPanel().progress()->findChild<QPushButton*>()->click();
        QVERIFY(QTest::qWaitFor([&] { return !rig.form->busy(); }, 5000));
        const QList<e2e::Message> messages = rig.takeMessages();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
        QVERIFY(rig.received().size() < 11);
        QCOMPARE(rig.ui().Combo22->currentText(), QStringLiteral("9600"));
    }
};

QTEST_MAIN(FindUnitTest)
#include "find_unit_test.moc"
