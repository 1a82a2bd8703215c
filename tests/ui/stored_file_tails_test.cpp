#include <QTest>

#include "protocol/codepage936.h"
#include "support/window_fixture.h"

using testsupport::Repeat;
using Window = testsupport::WindowFixture;

namespace {

QByteArray InCodePage936(const QString& text) {
    return QByteArray::fromStdString(protocol::ToCodePage936(text.toStdU16String()));
}

// A tail that no stored file's format has room for: longer than a line or a text the program
// ever writes.
QByteArray Tail() {
    return "\r\n" + QByteArray(300, 'x') + "\r\n";
}

}  // namespace

// A stored file longer than the program writes it is still the user's: a long text is counted
// and cut with its message, and what follows the settings or the first line is ignored. Nothing
// of it is refused as damaged.
class StoredFileTailsTest : public QObject {
    Q_OBJECT

  private slots:
    void longTextIsCutNotRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("count");
        const QString chinese = Repeat(QStringLiteral("字"), 130);
        const QString ascii = Repeat(QStringLiteral("a"), 130);
        const QString mixed = Repeat(QStringLiteral("字a"), 65);
        QTest::newRow("130 Chinese") << chinese << chinese.left(120) << 130;
        QTest::newRow("130 ASCII") << ascii << ascii.left(120) << 130;
        QTest::newRow("130 mixed") << mixed << mixed.left(120) << 130;
        QTest::newRow("120 Chinese and a line break")
            << chinese.left(120) + QStringLiteral("\r\n") << chinese.left(120) << 120;
        QTest::newRow("4000 Chinese")
            << Repeat(QStringLiteral("字"), 4000) << chinese.left(120) << 4000;
    }

    void longTextIsCutNotRefused() {
        QFETCH(QString, text);
        QFETCH(QString, editor);
        QFETCH(int, count);
        Window w;
        w.addPort(1);
        w.writeFile(QStringLiteral("end.txt"), InCodePage936(text));

        w.start();

        const QList<testsupport::Message> messages = w.takeMessages();
        if (count > 120) {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text,
                     QStringLiteral("超出范围，一次最多能发送120个字符，超出可用分次覆盖发送，"
                                    "目前共有%1个字符")
                         .arg(count));
        } else {
            QVERIFY(messages.isEmpty());
        }
        QCOMPARE(w.ui().RichTextBox1->toPlainText(), editor);
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有120字符"));
    }

    void tailsAfterTheStoredValuesAreIgnored() {
        Window w;
        w.addPort(1);
        w.addPort(2);
        w.writeFile(QStringLiteral("Com.TXT"), "\"COM2\"" + Tail());
        w.writeFile(QStringLiteral("btl.dat"), "\"7\"" + Tail());
        w.writeFile(QStringLiteral("cs.txt"), "050707D00BB80A0B030200000203030000123401" + Tail());

        w.start();

        QVERIFY(w.takeMessages().isEmpty());
        QCOMPARE(w.ui().Combo1->currentText(), QStringLiteral("COM2"));
        QCOMPARE(w.ui().Combo22->currentText(), QStringLiteral("38400"));
        QCOMPARE(w.text("pulses_per_revolution"), QStringLiteral("2000"));
        QCOMPARE(w.text("circumference_mm"), QStringLiteral("3000"));
        QCOMPARE(w.text("alarm_mm"), QStringLiteral("4660"));
    }
};

QTEST_MAIN(StoredFileTailsTest)
#include "stored_file_tails_test.moc"
