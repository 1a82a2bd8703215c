
/*
 * Checks how the window answers a port-open error number: 0 shows nothing, 8002 has its own text,
 * and a number without a text is shown as it is. Each test starts a fixture window with ports
 * added, calls PortNotOpened and then reads the messages the fixture has collected.
 */
#include <QTest>

#include "support/window_fixture.h"

using ui::MessageIcon;
using Window = testsupport::WindowFixture;

class ShowCommErrorTest : public QObject {
    Q_OBJECT

  private slots:
    void noErrorShowsNothing() {
        Window w;
        w.addPort(2);
        w.start();
        w.form->PortNotOpened(0);
        QVERIFY(w.takeMessages().isEmpty());
    }

    void unlistedNumberShowsItself() {
        Window w;
        w.addPort(2);
        w.start();
        w.form->PortNotOpened(8017);
        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages[0].title, QStringLiteral("错误"));
        QCOMPARE(messages[0].text, QStringLiteral("8017"));
    }

    // The first port is chosen (and, after start-up, remembered) before the box appears, even
    // when it was already the selection.
    void noSuchPortFallsBackToTheFirstPortFirst() {
        // From position 1 the fallback changes the selection; from position 0 it changes nothing,
        // so the file must be written even without a change in the list.
        for (const int selected : {1, 0}) {
            Window w;
            w.addPort(2);
            w.addPort(4);
            w.start();
            w.ui().Combo1->setCurrentIndex(selected);
            // Choosing a position has just stored that port, so the file is overwritten to prove
            // that PortNotOpened writes it.
            w.writeFile("Com.TXT", "old");
            int portWhileShown = 0;
            QByteArray fileWhileShown;
            // Values read after the call could not tell whether the port was chosen before or
            // after the box.
            w.sink.onShow = [&] {
                portWhileShown = w.form->portPanel().portNumber();
                fileWhileShown = w.fileContent("Com.TXT");
            };
            w.form->PortNotOpened(8002);
            const QList<testsupport::Message> messages = w.takeMessages();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("该串口不存在！"));
            QCOMPARE(messages[0].icon, MessageIcon::Critical);
            QCOMPARE(w.ui().Combo1->currentIndex(), 0);
            QCOMPARE(portWhileShown, 2);
            QCOMPARE(fileWhileShown, QByteArray("\"COM2\"\r\n"));
        }
    }
};

QTEST_MAIN(ShowCommErrorTest)
#include "show_comm_error_test.moc"
