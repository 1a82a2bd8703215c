/*
 * Sends overlay text through a port joined to the simulated unit, then checks the bytes on the
 * line and the text the unit ends up with. A closed port must send nothing; an open one sends a
 * header frame and then the text as a second message.
 */
#include "operations/send_overlay_text.h"

#include <QTemporaryDir>
#include <QTest>

#include "link/serial_link.h"
#include "protocol/hex_text.h"
#include "sim/virtual_unit.h"

class SendOverlayTextTest : public QObject {
    Q_OBJECT

  private slots:
    void sendsHeaderTextRowAndColumnOnlyOnAnOpenPort() {
        QTemporaryDir dir;
        const QString linkPath = dir.filePath(QStringLiteral("ttyTN26"));
        sim::VirtualUnit::Options options;
        options.linkPath = linkPath.toStdString();
        sim::VirtualUnit unit(options);
        QVERIFY(unit.start());
        seriallink::SerialLink port(seriallink::PortTable({{1, linkPath, QString()}}));
        port.setPortNumber(1);

        operations::SendOverlayText(port, 0x13, 1, 1, 0xFF, u"A中");
        // Gives stray bytes time to arrive before the count of zero is checked.
        QTest::qWait(100);
        QCOMPARE(unit.received().size(), std::size_t{0});

        QCOMPARE(port.OpenPort(), 0);
        operations::SendOverlayText(port, 0x13, 2, 10, 0xFF, u"中\r\n文");
        QVERIFY(QTest::qWaitFor([&] { return unit.received().size() == 2; }, 2000));
        const std::vector<sim::Received> received = unit.received();
        // The header's third byte, 08, is the length of the message that follows: D6D0 and CEC4
        // are the two characters in GBK, 1313 stands for the line break, and 02 0A are row 2 and
        // column 10.
        QCOMPARE(protocol::HexText(received[0].bytes), std::string("5513080AFF"));
        QCOMPARE(protocol::HexText(received[1].bytes), std::string("D6D01313CEC4020A"));
        QCOMPARE(unit.state().text, std::u16string(u"中\r\n文"));
        port.ClosePort();
    }
};

QTEST_MAIN(SendOverlayTextTest)
#include "send_overlay_text_test.moc"
