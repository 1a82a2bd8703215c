#include <QTest>

#include "ui/port_panel.h"
#include "window_fixture.h"

using uitest::Window;

namespace {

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
        QTest::newRow("not code page 936") << QByteArray("\"\x81\x20\x82\"\r\n");
    }

    void badPortFileMeansTheFirstPort() {
        QFETCH(QByteArray, content);
        Window w;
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
        QTest::newRow("39 digits") << QByteArray("0C0303E803E8042007000101010F01010F3E580");
        QTest::newRow("not hex in the middle")
            << QByteArray("0C0303E803E8042007ZZ0101010F01010F3E5800");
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
        QVERIFY(w.ui().Label1->text().startsWith(QStringLiteral("目前共有")));
        CheckStartDefaults(w.ui());
    }
};

QTEST_MAIN(BadStoredFilesTest)
#include "bad_stored_files_test.moc"
