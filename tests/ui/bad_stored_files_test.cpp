/*
 * Puts damaged, oversized or odd kinds of files into the window fixture's folder, lets the program
 * start over them and checks what the window shows, what it tells and what is left on disk. The
 * file goes in before start() or load(), because those calls read it. Messages gather in the
 * fixture and are fetched with takeMessages() after the last step that can cause one. Unusable
 * content in the baud, port and settings files passes silently, while a file of the wrong kind or
 * size is told with its path.
 */
#include <QTest>

#include "storage/stored_files.h"
#include "support/bad_files.h"
#include "support/window_fixture.h"
#include "ui/controls/list_selection.h"
#include "ui/panels/port_panel.h"

using storage::StoredFile;
using Window = testsupport::WindowFixture;

namespace {

// A failed QCOMPARE returns from this helper alone: the test is marked as failed, yet the caller
// runs on to its next line.
void CheckStartDefaults(Ui::Form1& ui) {
    QCOMPARE(ui.Combo2->currentText(), QStringLiteral("12"));
    QCOMPARE(ui.Combo4->currentText(), QStringLiteral("3"));
    QCOMPARE(ui.Combo6->currentText(), QStringLiteral("32"));
    QCOMPARE(ui.Combo13->currentText(), QStringLiteral("15"));
    QCOMPARE(ui.Combo16->currentIndex(), 0);
    QCOMPARE(ui.Text4->text(), QStringLiteral("1000"));
    QCOMPARE(ui.Text2->text(), QStringLiteral("1000"));
    QCOMPARE(ui.Text3->text(), QStringLiteral("999000"));
}

}  // namespace

class BadStoredFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void badBaudFileMeans9600_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The length is given because the bytes begin with a NUL; taken as a C string the row
        // would be empty and repeat the one above.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4);
        QTest::newRow("index beyond the list") << QByteArray("\"11\"\r\n");
        QTest::newRow("negative") << QByteArray("\"-1\"\r\n");
        QTest::newRow("not a number") << QByteArray("\"abc\"\r\n");
        QTest::newRow("huge") << QByteArray("\"99999999999999999999\"");
    }

    void badBaudFileMeans9600() {
        QFETCH(QByteArray, content);
        Window w;
        w.addPort(1);
        w.writeFile("btl.dat", content);
        w.start();
        QCOMPARE(w.ui().Combo22->currentIndex(), 5);
        QCOMPARE(w.form->unit().line().baudRate, 9600);
        // The file is put right as well: whatever it held, the default index 5 is stored in its
        // normal form, quoted and ended by CR LF.
        QCOMPARE(w.fileContent("btl.dat"), QByteArray("\"5\"\r\n"));
        QVERIFY(w.takeMessages().isEmpty());
    }

    void badPortFileMeansTheFirstPort_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x00\xff\"\xfe", 4);
        QTest::newRow("name without a number") << QByteArray("\"XYZ\"\r\n");
        QTest::newRow("COM alone") << QByteArray("\"COM\"\r\n");
        QTest::newRow("number too big") << QByteArray("\"COM99999999999999\"\r\n");
        // In code page 936 a lead byte such as 0x81 needs a second byte of 0x40 or above; 0x20 is
        // none, nor is the closing quote 0x22 after 0x82.
        QTest::newRow("not code page 936") << QByteArray("\"\x81\x20\x82\"\r\n");
    }

    void badPortFileMeansTheFirstPort() {
        QFETCH(QByteArray, content);
        Window w;
        // Ports 3 and 5, without a 1, show that the fallback is the first port present and not a
        // fixed COM1.
        w.addPort(3);
        w.addPort(5);
        w.writeFile("Com.TXT", content);
        w.start();
        QCOMPARE(w.form->portPanel().portNumber(), 3);
        QCOMPARE(w.ui().Combo1->placeholderText(), ui::kStoredPortMissingText);
        QVERIFY(w.takeMessages().isEmpty());
        CheckStartDefaults(w.ui());
    }

    void badSettingsFileRestoresNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("line end only") << QByteArray("\r\n");
        QTest::newRow("too short") << QByteArray("0C0303E803E80420070001010101");
        // One digit short of the 40 that storedPositionsOutsideTheirListsAreSkipped() uses with
        // effect: a half-finished last byte voids the whole file instead of restoring the part
        // before it.
        QTest::newRow("39 digits") << QByteArray("0C0303E803E8042007000101010F01010F3E580");
        QTest::newRow("not hex in the middle")
            << QByteArray("0C0303E803E8042007ZZ0101010F01010F3E5800");
        // Forty bytes are the right length, so here it is the digits that fail and not the size.
        QTest::newRow("binary") << QByteArray(40, '\xff');
        QTest::newRow("nul bytes") << QByteArray(44, '\0');
    }

    void badSettingsFileRestoresNothing() {
        QFETCH(QByteArray, content);
        Window w;
        w.addPort(1);
        w.writeFile("cs.txt", content);
        w.start();
        CheckStartDefaults(w.ui());
        QVERIFY(w.takeMessages().isEmpty());
    }

    // Positions outside their lists leave those lists alone; the numbers still go through the
    // boxes' own checks.
    void storedPositionsOutsideTheirListsAreSkipped() {
        Window w;
        w.addPort(1);
        w.writeFile("cs.txt", QByteArray(40, 'F'));
        w.start();
        Ui::Form1& ui = w.ui();
        QCOMPARE(ui.Combo2->currentText(), QStringLiteral("12"));
        QCOMPARE(ui.Combo5->currentText(), QStringLiteral("4"));
        QCOMPARE(ui.Combo16->currentIndex(), 0);
        // The defaults 1000, 1000 and 999000 are gone, so the stored numbers did reach the boxes:
        // the first two end at 1 and the third at 9999999. Three boxes change and three messages
        // come.
        QCOMPARE(ui.Text4->text(), QStringLiteral("1"));
        QCOMPARE(ui.Text2->text(), QStringLiteral("1"));
        QCOMPARE(ui.Text3->text(), QStringLiteral("9999999"));
        QCOMPARE(w.takeMessages().size(), 3);
    }

    void badTextFileStillStarts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x80", 5);
        QTest::newRow("not code page 936") << QByteArray("ab\x81\x20\r\xd6");
        QTest::newRow("carriage returns only") << QByteArray("\r\r\r");
    }

    void badTextFileStillStarts() {
        QFETCH(QByteArray, content);
        Window w;
        w.addPort(1);
        w.writeFile("end.txt", content);
        w.start();
        // Only the words before the count are compared, as the number of characters depends on how
        // the row's bytes are decoded.
        QVERIFY(w.ui().Label1->text().startsWith(QStringLiteral("目前共有")));
        CheckStartDefaults(w.ui());
    }

    // Whatever stands in a stored file's place that is not a regular file of the format's size is
    // told, naming the file, and left as it was (never written through, never replaced); the
    // window starts with its defaults and does not block on a FIFO. "Com.TXT" is stored when the
    // user then chooses a port.
    void badKindsOfFileAreToldAndLeftAlone_data() {
        using testsupport::BadFile;
        QTest::addColumn<int>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("messages");
        for (const StoredFile file : {StoredFile::BaudIndex, StoredFile::PortName, StoredFile::Text,
                                      StoredFile::Settings}) {
            for (const BadFile kind : {BadFile::LinkOutside, BadFile::Fifo, BadFile::Directory,
                                       BadFile::Device, BadFile::Oversize}) {
                // Read at start-up, and for the two choices stored again; a damaged (oversize)
                // regular file is replaced then.
                const bool storedAgain =
                    file == StoredFile::BaudIndex || file == StoredFile::PortName;
                // Baud index as a FIFO: refused when read and again when stored, 2 messages. Baud
                // index oversize: told when read, then replaced, 1 message. Text or settings of
                // any bad kind: read only, 1 message.
                const int messages = storedAgain && kind != BadFile::Oversize ? 2 : 1;
                QTest::newRow(qPrintable(storage::FileName(file) + QStringLiteral(" as ") +
                                         QString::fromLatin1(testsupport::BadFileName(kind))))
                    << int(file) << int(kind) << messages;
            }
        }
    }

    void badKindsOfFileAreToldAndLeftAlone() {
        QFETCH(int, file);
        QFETCH(int, kind);
        QFETCH(int, messages);
        const auto stored = static_cast<StoredFile>(file);
        const auto bad = static_cast<testsupport::BadFile>(kind);
        Window w;
        w.addPort(1);
        w.addPort(2);
        QTemporaryDir elsewhere;
        // The link's target lies in a second temporary folder, so a write through the link would
        // land outside the program's own folder; BadFileUntouched() gets both paths.
        const QString outside = elsewhere.filePath(QStringLiteral("shadow"));
        const QString path = w.dir.filePath(storage::FileName(stored));
        const qint64 oversize = storage::SizeLimit(stored) + 1;
        if (!testsupport::MakeBadFile(bad, path, outside, oversize)) {
            QSKIP("this user cannot make such a file");
        }

        w.start();
        // Entry 0 closes the port, so entry 1 is the first port. This choice stores the port name
        // and thereby brings the second message of the port rows, so takeMessages() has to come
        // after it.
        ui::SelectListEntry(*w.ui().Combo1, 1);

        const QList<testsupport::Message> told = w.takeMessages();
        QCOMPARE(told.size(), messages);
        for (const testsupport::Message& message : told) {
            QCOMPARE(message.title, QStringLiteral("错误"));
            QVERIFY2(message.text.contains(path), qPrintable(message.text));
        }
        CheckStartDefaults(w.ui());
        QCOMPARE(w.ui().Combo22->currentIndex(), 5);
        // The oversize rows are left out, because storing the choice replaces such a baud or port
        // file with a good one.
        if (messages == 2 || bad != testsupport::BadFile::Oversize) {
            QVERIFY(testsupport::BadFileUntouched(bad, path, outside, oversize));
        }
    }

    // "ports.txt" is read as the other files are: a good one names the ports, a bad one is told.
    void portsFileBesideTheProgram_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("good") << -1;
        QTest::newRow("FIFO") << int(testsupport::BadFile::Fifo);
        QTest::newRow("oversize") << int(testsupport::BadFile::Oversize);
        QTest::newRow("link") << int(testsupport::BadFile::LinkOutside);
    }

    void portsFileBesideTheProgram() {
        QFETCH(int, kind);
        Window w;
        w.addPort(1);
        w.portsFromFolder = true;
        const QString path = w.dir.filePath(QStringLiteral("ports.txt"));
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath(QStringLiteral("ports"));
        const qint64 oversize = storage::SizeLimit(StoredFile::PortTable) + 1;
        if (kind < 0) {
            w.writeFile(QStringLiteral("ports.txt"), "COM7=" + w.devices[0].devicePath.toUtf8());
        } else {
            // Unlike in the test above, a file that cannot be made fails the row: a FIFO, a large
            // file and a link need no special rights.
            QVERIFY(testsupport::MakeBadFile(static_cast<testsupport::BadFile>(kind), path, outside,
                                             oversize));
        }

        w.load();

        const QList<testsupport::Message> told = w.takeMessages();
        if (kind < 0) {
            QVERIFY(w.ui().Combo1->findText(QStringLiteral("COM7")) >= 0);
            return;
        }
        // The number of messages is left open and only the first is checked, so a further notice
        // after it does not matter.
        QVERIFY(!told.isEmpty());
        QCOMPARE(told[0].title, QStringLiteral("错误"));
        QVERIFY2(told[0].text.contains(path), qPrintable(told[0].text));
        QVERIFY(testsupport::BadFileUntouched(static_cast<testsupport::BadFile>(kind), path,
                                              outside, oversize));
    }

    // Lines that name no port are skipped, as the file's format allows, without a message box;
    // the port list's tooltip names each with its line, so that a typo does not go unseen.
    void portsFileLinesThatNameNoPortAreListed() {
        Window w;
        w.addPort(1);
        w.portsFromFolder = true;
        // Four lines: a comment, a colon where "=" belongs, a good entry, and COM99, which is
        // refused. The comment counts as a line, hence the numbers 2 and 4 in the tooltip.
        w.writeFile(QStringLiteral("ports.txt"),
                    "# adapters\nCOM1:/dev/ttyUSB0\nCOM7=" + w.devices[0].devicePath.toUtf8() +
                        "\nCOM99=/dev/ttyUSB1\n");

        w.load();

        QVERIFY(w.takeMessages().isEmpty());
        QVERIFY(w.ui().Combo1->findText(QStringLiteral("COM7")) >= 0);
        const QString tip = w.ui().Combo1->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("“ports.txt”")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("第2行：COM1:/dev/ttyUSB0")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("第4行：COM99=/dev/ttyUSB1")), qPrintable(tip));
        QVERIFY2(!tip.contains(QStringLiteral("COM7")), qPrintable(tip));
    }
};

QTEST_MAIN(BadStoredFilesTest)
#include "bad_stored_files_test.moc"
