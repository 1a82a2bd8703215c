/*
 * Starts the window on prepared folders and checks what it shows, which port and baud rate it
 * takes, and which files it writes. Each test lists its ports and writes its stored files first,
 * since they are read while the window starts. Start-up has two stages: loading, and a later tick
 * after which startupDone() holds. Most tests use start() and look at the end state, while those
 * that call load() themselves look between the stages or at a start that fails. Messages are
 * collected by the fixture, and an empty list is often part of the check.
 */
#include <QTest>

#include "support/exchange_wait.h"
#include "support/unit_probe.h"
#include "support/window_fixture.h"
#include "ui/panels/port_panel.h"
#include "ui/panels/text_panel.h"
#include "ui/program/program_settings.h"

using ui::MessageIcon;
using Window = testsupport::WindowFixture;

namespace {

// Returns the item texts in list order. A placeholder is not an item, so it never shows up here
// and needs a check of its own.
QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
    }
    return entries;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void firstRunKeepsDefaultsAndCreatesBaudFile() {
        Window w;
        w.addPort(3);
        w.addPort(5);
        w.start();
        Ui::Form1& ui = w.ui();

        QCOMPARE(ui.RichTextBox1->toPlainText(), QStringLiteral("字符叠加器"));
        // The file keeps a position in the baud list, not the rate: 5 stands for 9600 here, and a
        // later test has 7 for 38400.
        QCOMPARE(w.fileContent("btl.dat"), QByteArray("\"5\"\r\n"));
        // No other file appears, so the first run must not record a port that the user has not
        // chosen.
        QCOMPARE(w.files(), QStringList{"btl.dat"});
        QCOMPARE(w.ui().Combo22->currentText(), QStringLiteral("9600"));
        QCOMPARE(w.form->unit().line().baudRate, 9600);
        QCOMPARE(Entries(w.ui().Combo1), (QStringList{"COM3", "COM5"}));
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        QVERIFY(w.ui().Combo1->isEnabled());
        QVERIFY(w.ui()
                    .Combo1->itemData(1, Qt::ToolTipRole)
                    .toString()
                    .startsWith(w.ptys.at(5)->slavePath()));
        // With nothing chosen the port number is 20, which is neither of the two ports listed, and
        // the port stays closed.
        QCOMPARE(w.form->portPanel().portNumber(), 20);
        QVERIFY(!testsupport::PortOpen(w.form->unit()));
        QVERIFY(w.takeMessages().isEmpty());

        // The texts shown when there are no stored settings. Later tests rely on them, as when the
        // time row still reads 12 before the tick.
        const QList<std::pair<std::string_view, QString>> selections = {
            {"time_row", "12"},          {"time_column", "3"},
            {"text_row", "1"},           {"text_column", "1"},
            {"text_shown", "开"},        {"time_shown", "开"},
            {"horizontal_shift", "4"},   {"vertical_shift", "32"},
            {"line_spacing", "7"},       {"time_mode", "年月日时分秒"},
            {"value_row", "1"},          {"value_column", "15"},
            {"character_width", "较宽"}, {"counting", "双向"},
            {"range", "量程1KM"},
        };
        for (const auto& [key, text] : selections) {
            QCOMPARE(w.text(key), text);
        }
        QCOMPARE(ui.Label22->text(), QStringLiteral("mm"));
    }

    void storedPortThatExistsIsChosenAndNotRewritten() {
        Window w;
        w.addPort(3);
        w.addPort(5);
        w.writeFile("Com.TXT", "\"COM5\"\r\n");
        w.start();

        QCOMPARE(w.ui().Combo1->currentText(), QStringLiteral("COM5"));
        QCOMPARE(w.form->portPanel().portNumber(), 5);
        QVERIFY(!testsupport::PortOpen(w.form->unit()));
        // Choosing the stored port during start-up must leave the file byte for byte as it was.
        QCOMPARE(w.fileContent("Com.TXT"), QByteArray("\"COM5\"\r\n"));
        QVERIFY(w.takeMessages().isEmpty());
    }

    void storedPortThatIsGoneFallsBackToTheFirstPort() {
        Window w;
        w.addPort(3);
        w.addPort(5);
        w.addMissingPort(7);
        w.writeFile("Com.TXT", "\"COM7\"\r\n");
        w.start();

        // The panel falls back to port 3 but the list shows no choice, only the placeholder saying
        // that the stored port is missing. Com.TXT keeps COM7, so the fallback alone does not
        // replace what the user stored.
        QCOMPARE(w.form->portPanel().portNumber(), 3);
        QCOMPARE(w.ui().Combo1->placeholderText(), ui::kStoredPortMissingText);
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        QCOMPARE(Entries(w.ui().Combo1), (QStringList{"COM3", "COM5"}));
        QCOMPARE(w.fileContent("Com.TXT"), QByteArray("\"COM7\"\r\n"));
        QVERIFY(w.takeMessages().isEmpty());

        // The index goes from -1 to 0, which is a change even though the panel already uses port
        // 3. Had the fallback selected COM3 in the list, setting index 0 again would signal
        // nothing and the file would keep COM7.
        w.ui().Combo1->setCurrentIndex(0);
        QCOMPARE(w.fileContent("Com.TXT"), QByteArray("\"COM3\"\r\n"));
    }

    void noPortAtAllEndsTheStartWithAMessage() {
        Window w;
        w.addMissingPort(1);
        // Calls load() and not start(), because this start has to fail.
        QVERIFY(!w.load(1));

        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::None);
        QCOMPARE(messages[0].title, ui::kProgramTitle);
        QCOMPARE(messages[0].text,
                 QStringLiteral("在你的电脑找不到串口，先安装USB转串口后重新打开程序"));
        QCOMPARE(w.ui().Combo1->placeholderText(), QStringLiteral("无串口"));
        QVERIFY(!w.ui().Combo1->isEnabled());
        // Gives a tick time to arrive if one was set going; start-up must still not count as done.
        QTest::qWait(50);
        QVERIFY(!w.form->startupDone());
    }

    void storedBaudIndexIsUsedAndWrittenBackUnchanged() {
        Window w;
        w.addPort(1);
        w.writeFile("btl.dat", "\"7\"\r\n");
        w.start();
        QCOMPARE(w.ui().Combo22->currentText(), QStringLiteral("38400"));
        QCOMPARE(w.form->unit().line().baudRate, 38400);
        QCOMPARE(w.fileContent("btl.dat"), QByteArray("\"7\"\r\n"));
    }

    void storedTextOverTheLimitIsReportedAndCut() {
        Window w;
        w.addPort(1);
        // Ten characters over the limit of 120. The message gives the full 130, while the editor
        // and its label show what is left after the cut.
        w.writeFile("end.txt", QByteArray(130, 'a'));
        w.start();
        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text,
                 QStringLiteral("超出范围，一次最多能发送120个字符，超出可用分次覆盖发送，"
                                "目前共有130个字符"));
        QCOMPARE(w.ui().RichTextBox1->toPlainText(), QString(120, QChar(u'a')));
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有120字符"));
    }

    void storedTextLinesBecomeEditorLines() {
        Window w;
        w.addPort(1);
        w.writeFile("end.txt", "ab\r\ncd\r\n");
        w.start();
        QCOMPARE(w.ui().RichTextBox1->toPlainText(), QStringLiteral("ab\ncd"));
        // The last line break of the file is dropped and the inner one stays as CR LF. That makes
        // 2 + 2 + 2 = 6 characters, though the editor holds a single line feed and so only 5.
        QCOMPARE(w.form->textPanel().text(), QStringLiteral("ab\r\ncd"));
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有6字符"));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // The count is the same, but once the window is shown the label uses a slightly different
        // wording, so both forms are checked.
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有6个字符"));
    }

    void emptyStoredTextEmptiesTheEditor() {
        Window w;
        w.addPort(1);
        w.writeFile("end.txt", "");
        w.start();
        QCOMPARE(w.ui().RichTextBox1->toPlainText(), QString());
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有0字符"));
    }

    void portChoiceIsRememberedOnlyAfterTheTick() {
        Window early;
        early.addPort(3);
        early.addPort(5);
        // A tick this far off does not come during the test, so the choice below is made while
        // start-up is still unfinished.
        QVERIFY(early.load(60000));
        early.ui().Combo1->setCurrentIndex(1);
        QCOMPARE(early.form->portPanel().portNumber(), 5);
        // The choice takes effect at once, but no file is written. "<missing>" is what fileContent
        // gives for a file that is not there.
        QCOMPARE(early.fileContent("Com.TXT"), QByteArray("<missing>"));

        Window late;
        late.addPort(3);
        late.addPort(5);
        // Same ports and same choice as above; only the finished start-up differs, and now the
        // choice is written.
        late.start();
        late.ui().Combo1->setCurrentIndex(1);
        QCOMPARE(late.form->portPanel().portNumber(), 5);
        QCOMPARE(late.fileContent("Com.TXT"), QByteArray("\"COM5\"\r\n"));
        QVERIFY(late.takeMessages().isEmpty());
    }

    // "tn26-config PROFILE.json": the profile is opened after start-up, over "cs.txt".
    void aProfileNamedOnTheCommandLineIsOpenedAfterStartUp() {
        Window w;
        w.addPort(1);
        // These stored settings give 2000 pulses and time row 5, as the next test shows. The
        // profile's 4321 and 3 can therefore only appear if it is applied after them.
        w.writeFile("cs.txt", "050707D00BB80A0B030200000203030000123401");
        w.writeFile("site.json", R"({"text": "站", "pulses_per_revolution": 4321, "time_row": 3})");
        w.create(30);
        // The request is made before the window loads and has to wait until start-up is done. That
        // is why the window is created and loaded in separate steps here.
        w.form->OpenProfileAfterStartup(w.dir.filePath(QStringLiteral("site.json")));
        QVERIFY(testsupport::LoadWindow(*w.form));
        QVERIFY(QTest::qWaitFor([&w] { return w.form->startupDone(); }, 5000));
        QCOMPARE(w.text("pulses_per_revolution"), QStringLiteral("4321"));
        QCOMPARE(w.text("time_row"), QStringLiteral("3"));
        QCOMPARE(w.form->textPanel().text(), QStringLiteral("站"));
        QVERIFY(w.takeMessages().isEmpty());
    }

    void storedSettingsAreRestoredAtTheTick() {
        Window w;
        w.addPort(1);
        const QByteArray stored = "050707D00BB80A0B030200000203030000123401";
        w.writeFile("cs.txt", stored);
        QVERIFY(w.load(100));
        Ui::Form1& ui = w.ui();
        // Loading is over but the tick has not come, so the row is still the default 12. After the
        // wait it must be the stored 5, which shows that the tick restores the settings.
        QCOMPARE(w.text("time_row"), QStringLiteral("12"));
        QVERIFY(QTest::qWaitFor([&w] { return w.form->startupDone(); }, 5000));

        // As the stored bytes give them.
        const QList<std::pair<std::string_view, std::int64_t>> values = {
            {"time_row", 5},        {"time_column", 7},     {"horizontal_shift", 10},
            {"vertical_shift", 11}, {"line_spacing", 3},    {"time_mode", 2},
            {"time_shown", 0},      {"text_shown", 0},      {"value_row", 2},
            {"value_column", 3},    {"character_width", 3}, {"counting", 0},
            {"range", 1},
        };
        for (const auto& [key, value] : values) {
            // Compares the setting's value, not its position in the list. Rows and columns count
            // from 1, so time row 5 is found at index 4.
            QCOMPARE(w.value(key), value);
        }
        QCOMPARE(w.text("pulses_per_revolution"), QStringLiteral("2000"));
        QCOMPARE(w.text("circumference_mm"), QStringLiteral("3000"));
        QCOMPARE(w.text("alarm_mm"), QStringLiteral("4660"));
        QCOMPARE(ui.Label6->text(), QStringLiteral("cm"));
        QVERIFY(w.takeMessages().isEmpty());
    }

    // The lists are restored before the boxes, so that a box's field check speaks with every
    // list already set; the boxes follow as the pulses, the circumference, the alarm.
    void storedListsAreRestoredBeforeTheBoxes() {
        Window w;
        w.addPort(1);
        // Pulses 9000, above their limit; circumference 3000, alarm 4660, the 10 km range.
        w.writeFile("cs.txt", "050723280BB80A0B030200000203030000123401");
        QList<int> listsWhileShown;
        QStringList boxesWhileShown;
        // Runs while a message is being shown, which catches the window halfway through the
        // restore. It must be set before start(), as the message comes during start-up.
        w.sink.onShow = [&] {
            for (std::string_view key : {"range", "time_row", "counting"}) {
                listsWhileShown.append(w.list(key).currentIndex());
            }
            boxesWhileShown = {w.text("pulses_per_revolution"), w.text("circumference_mm"),
                               w.text("alarm_mm")};
        };
        w.start();

        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("脉冲数不能大于8000"));
        // Positions, not values: range 1, time row 5 at index 4, counting 0. All three are already
        // restored when the pulses box complains.
        QCOMPARE(listsWhileShown, (QList<int>{1, 4, 0}));
        // The refused 9000 is in its box, while the circumference and the alarm still show their
        // defaults of 1000 and 999000. So the pulses come first.
        QCOMPARE(boxesWhileShown, (QStringList{QStringLiteral("9000"), QStringLiteral("1000"),
                                               QStringLiteral("999000")}));
        // The refused number gives way to 1, and the restore goes on to the two boxes after it
        // instead of stopping at the message.
        QCOMPARE(w.text("pulses_per_revolution"), QStringLiteral("1"));
        QCOMPARE(w.text("circumference_mm"), QStringLiteral("3000"));
        QCOMPARE(w.text("alarm_mm"), QStringLiteral("4660"));
    }

    void closingTheWindowWritesNothing() {
        Window w;
        w.addPort(1);
        w.writeFile("Com.TXT", "\"COM1\"\r\n");
        w.start();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // Taken after start-up, which writes btl.dat itself, so that only changes made by closing
        // can show up.
        const QStringList before = w.files();
        const QByteArray port = w.fileContent("Com.TXT");
        const QByteArray baud = w.fileContent("btl.dat");
        w.form->close();
        // Destroys the form as well, so a write made in its destructor would be noticed too. Both
        // names and contents are compared, since a file could be rewritten under the same name.
        w.form.reset();
        QCOMPARE(w.files(), before);
        QCOMPARE(w.fileContent("Com.TXT"), port);
        QCOMPARE(w.fileContent("btl.dat"), baud);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
