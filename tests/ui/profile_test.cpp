/*
 * Opens profiles that must be rejected and saves ones that must be refused, then reads the
 * messages the window collected. Qt calls a _data function first and then runs the test of the
 * same name once per row, fetching the columns by name. The tests on opening grow stricter: the
 * first looks for the file and the key in the message, the second for stray Latin letters, the
 * third compares the whole sentence. The saving test keeps one window through three refusals, so
 * its steps depend on their order.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "bad_profiles.h"
#include "support/window_fixture.h"
#include "ui/panels/profile_panel.h"

using ui::MessageIcon;
using Window = testsupport::WindowFixture;

class ProfileTest : public QObject {
    Q_OBJECT

  private slots:
    // A file that cannot be used changes no control and says which file and which key.
    void aBadProfileIsReportedAndChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");  // "<none>": no file at all
        QTest::addColumn<QString>("named");       // besides the file's name

        // The limit is 8000, so 9000 is too high. The expected name includes the Chinese quotation
        // marks, so a key that is mentioned without them fails the row.
        QTest::newRow("box value above its limit")
            << QByteArray(R"({"pulses_per_revolution": 9000})") << "“pulses_per_revolution”";
        QTest::newRow("list value outside its list")
            << QByteArray(R"({"time_row": 13})") << "“time_row”";
        QTest::newRow("unknown key")
            << QByteArray(R"({"time_row": 2, "colour": "red"})") << "“colour”";
        // In a raw string \t stays a backslash and a t. The file is therefore valid JSON, and the
        // tab appears only once the text is parsed.
        QTest::newRow("control character in the text")
            << QByteArray(R"({"text": "a\tb"})") << "“text”";
        QTest::newRow("not JSON") << QByteArray("{\"time_row\": 2,") << "JSON";
        // Quoted short and escaped: a 900 KB key once froze the window and filled the box.
        QTest::newRow("endless unknown key with an escape")
            << "{\"\\u001b]0;t\\u0007\\u202e" + QByteArray(900 * 1024, 'k') + "\": 1}"
            << "\\x1b]0;t\\x07\\u202ekkk";
        // The key is a known one and can be named whole; here it is the value of 921600 characters
        // that the message has to cut.
        QTest::newRow("endless value") << "{\"time_row\": \"" + QByteArray(900 * 1024, 'v') + "\"}"
                                       << "“time_row”";
        QTest::newRow("no file") << QByteArray("<none>") << "";
    }
    void aBadProfileIsReportedAndChangesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        Window w;
        w.addPort(1);
        w.start();
        const QString path = w.dir.filePath(QStringLiteral("bad.json"));
        if (content != "<none>") {
            w.writeFile(QStringLiteral("bad.json"), content);
        }
        const protocol::SettingsModel before = w.form->settingsModel();
        // Drops what start-up reported, so that the single message counted below comes from Open.
        w.takeMessages();

        w.form->profilePanel().Open(path);

        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QVERIFY2(messages[0].text.contains(path), qPrintable(messages[0].text));
        QVERIFY2(messages[0].text.contains(named), qPrintable(messages[0].text));
        // The two endless rows hold over 900000 characters, so quoting either in full would break
        // this bound at once.
        QVERIFY2(messages[0].text.size() < 1200, qPrintable(messages[0].text.left(200)));
        // U+001B is the escape character and U+202E turns the reading direction to right-to-left.
        // Either could change how the message displays, so they may appear only spelled out, as in
        // \x1b.
        QVERIFY(!messages[0].text.contains(QChar(0x1b)) &&
                !messages[0].text.contains(QChar(0x202E)));
        QVERIFY(w.form->settingsModel() == before);
    }

    // Each kind of failure is told in Chinese alone: only what the box quotes (the file, a key, a
    // value, the names a profile uses) stays as written, and JSON is the format's own name.
    void aBadProfileIsToldInChineseAlone_data() { testsupport::AddBadProfileRows(); }
    void aBadProfileIsToldInChineseAlone() {
        QFETCH(QByteArray, content);
        const auto [path, messages] = testsupport::OpenBadProfile(content);
        QCOMPARE(messages.size(), 1);
        const QString& text = messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("无法使用配置文件：")) &&
                     text.contains(QStringLiteral("“%1”").arg(path)),
                 qPrintable(text));
        // The quotation marks are passed so that quoted names and values do not count. Once JSON
        // is taken out too, a single Latin letter left over fails the row.
        const QString own = testsupport::OwnWords(text, u'“', u'”').remove(QStringLiteral("JSON"));
        QVERIFY2(!own.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
    }

    void aBadProfileReadsAsOneChineseSentence_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");  // after the box's first words; %1: the path
        QTest::newRow("a number beyond its limits")
            << QByteArray(R"({"pulses_per_revolution": 9000})")
            << QStringLiteral(
                   "“%1”中键“pulses_per_revolution”不允许值“9000”；允许：1到8000之间的整数");
        QTest::newRow("a number that may also be 0")
            << QByteArray(R"({"alarm_mm": -5})")
            << QStringLiteral(
                   "“%1”中键“alarm_mm”不允许值“-5”；允许：1到9999999之间的整数，或0（未设置）");
        QTest::newRow("a switch given a word")
            << QByteArray(R"({"text_shown": "yes"})")
            << QStringLiteral("“%1”中键“text_shown”不允许值“\"yes\"”；允许：“true”或“false”");
        QTest::newRow("a control character in the text")
            << QByteArray(R"({"text": "ab\n\u001b"})")
            << QStringLiteral(
                   "“%1”中键“text”不允许第2行第1个字符处的控制字符“U+001B”；允许：最多120个"
                   "字符的字符串，行与行之间用“\\n”（换行计两个字符），不含其他控制字符");
        // The content is 15 characters long, from the opening brace to the comma, so the fault is
        // placed at the last one.
        QTest::newRow("not JSON") << QByteArray("{\"time_row\": 2,")
                                  << QStringLiteral("“%1”不是有效的JSON：第15个字符处对象没有结束");
        // A lone line feed counts as an empty file and not as broken JSON.
        QTest::newRow("an empty file")
            << QByteArray("\n")
            << QStringLiteral("“%1”是空文件：配置文件是一个JSON对象（{\"键\": 值, …}）");
        QTest::newRow("no file") << QByteArray("<none>")
                                 << QStringLiteral("无法读取“%1”：文件不存在");
    }
    void aBadProfileReadsAsOneChineseSentence() {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        const auto [path, messages] = testsupport::OpenBadProfile(content);
        QCOMPARE(messages.size(), 1);
        // Compares the whole text, so a changed word or punctuation mark fails, not just a missing
        // key.
        QCOMPARE(messages[0].text, QStringLiteral("无法使用配置文件：") + said.arg(path));
    }

    // A profile the window cannot stand behind is not written: a file that cannot be made, a box
    // a write refuses, a text the reader refuses.
    void aProfileThatCannotBeSavedSaysWhy() {
        Window w;
        w.addPort(1);
        w.start();
        w.takeMessages();
        const QString inMissingFolder = w.dir.filePath(QStringLiteral("no/such/folder/p.json"));
        w.form->profilePanel().Save(inMissingFolder);
        QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains(QStringLiteral("p.json")), qPrintable(messages[0].text));

        // A zero is refused with the field's own sentence, which names no file, and nothing may be
        // left on disk.
        w.set("pulses_per_revolution", QStringLiteral("0"));
        const QString zeroPulses = w.dir.filePath(QStringLiteral("zero.json"));
        w.form->profilePanel().Save(zeroPulses);
        messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("脉冲数不能为0"));
        QVERIFY(!QFile::exists(zeroPulses));

        // Puts a valid number back first; otherwise the zero would still be there to refuse and
        // the text would not be the only fault.
        w.set("pulses_per_revolution", QStringLiteral("1000"));
        w.ui().RichTextBox1->setPlainText(QStringLiteral("a\tb"));
        const QString withTab = w.dir.filePath(QStringLiteral("tab.json"));
        w.form->profilePanel().Save(withTab);
        messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains(QStringLiteral("“text”")), qPrintable(messages[0].text));
        QVERIFY(!QFile::exists(withTab));
    }
};

QTEST_MAIN(ProfileTest)
#include "profile_test.moc"
