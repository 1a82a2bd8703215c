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
        QCOMPARE(w.fileContent("btl.dat"), QByteArray("\"5\"\r\n"));
        QCOMPARE(w.files(), QStringList{"btl.dat"});
        QCOMPARE(ui.Combo22->currentText(), QStringLiteral("9600"));
        QCOMPARE(w.form->unit().line().baudRate, 9600);
        QCOMPARE(Entries(ui.Combo1), (QStringList{"COM3", "COM5"}));
        QCOMPARE(ui.Combo1->currentIndex(), -1);
        QVERIFY(ui.Combo1->isEnabled());
        QVERIFY(ui.Combo1->itemData(1, Qt::ToolTipRole)
                    .toString()
                    .startsWith(w.ptys.at(5)->slavePath()));
        QCOMPARE(w.form->portPanel().portNumber(), 20);
        QVERIFY(!testsupport::PortOpen(w.form->unit()));
        QVERIFY(w.takeMessages().isEmpty());

        const QList<std::pair<QComboBox*, QString>> selections = {
            {ui.Combo2, "12"},       {ui.Combo4, "3"},
            {ui.Combo9, "1"},        {ui.Combo3, "1"},
            {ui.Combo8, "开"},       {ui.Combo10, "开"},
            {ui.Combo5, "4"},        {ui.Combo6, "32"},
            {ui.Combo7, "7"},        {ui.Combo11, "年月日时分秒"},
            {ui.Combo12, "1"},       {ui.Combo13, "15"},
            {ui.Combo14, "较宽"},    {ui.Combo15, "双向"},
            {ui.Combo16, "量程1KM"},
        };
        for (const auto& [list, text] : selections) {
            QCOMPARE(list->currentText(), text);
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

        QCOMPARE(w.form->portPanel().portNumber(), 3);
        QCOMPARE(w.ui().Combo1->placeholderText(), ui::kStoredPortMissingText);
        QCOMPARE(w.ui().Combo1->currentIndex(), -1);
        QCOMPARE(Entries(w.ui().Combo1), (QStringList{"COM3", "COM5"}));
        QCOMPARE(w.fileContent("Com.TXT"), QByteArray("\"COM7\"\r\n"));
        QVERIFY(w.takeMessages().isEmpty());

        w.ui().Combo1->setCurrentIndex(0);
        QCOMPARE(w.fileContent("Com.TXT"), QByteArray("\"COM3\"\r\n"));
    }

    void noPortAtAllEndsTheStartWithAMessage() {
        Window w;
        w.addMissingPort(1);
        QVERIFY(!w.load(1));

        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].icon, MessageIcon::None);
        QCOMPARE(messages[0].title, ui::kProgramTitle);
        QCOMPARE(messages[0].text,
                 QStringLiteral("在你的电脑找不到串口，先安装USB转串口后重新打开程序"));
        QCOMPARE(w.ui().Combo1->placeholderText(), QStringLiteral("无串口"));
        QVERIFY(!w.ui().Combo1->isEnabled());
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
        QCOMPARE(w.form->textPanel().text(), QStringLiteral("ab\r\ncd"));
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有6字符"));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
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
        QVERIFY(early.load(60000));
        early.ui().Combo1->setCurrentIndex(1);
        QCOMPARE(early.form->portPanel().portNumber(), 5);
        QCOMPARE(early.fileContent("Com.TXT"), QByteArray("<missing>"));

        Window late;
        late.addPort(3);
        late.addPort(5);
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
        w.writeFile("cs.txt", "050707D00BB80A0B030200000203030000123401");
        w.writeFile("site.json", R"({"text": "站", "pulses_per_revolution": 4321, "time_row": 3})");
        w.create(30);
        w.form->OpenProfileAfterStartup(w.dir.filePath(QStringLiteral("site.json")));
        QVERIFY(testsupport::LoadWindow(*w.form));
        QVERIFY(QTest::qWaitFor([&w] { return w.form->startupDone(); }, 5000));
        QCOMPARE(w.ui().Text4->text(), QStringLiteral("4321"));
        QCOMPARE(w.ui().Combo2->currentText(), QStringLiteral("3"));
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
        QCOMPARE(ui.Combo2->currentText(), QStringLiteral("12"));
        QVERIFY(QTest::qWaitFor([&w] { return w.form->startupDone(); }, 5000));

        const QList<std::pair<QComboBox*, int>> positions = {
            {ui.Combo2, 4},  {ui.Combo4, 6},  {ui.Combo5, 10}, {ui.Combo6, 11}, {ui.Combo7, 3},
            {ui.Combo11, 2}, {ui.Combo10, 0}, {ui.Combo8, 0},  {ui.Combo12, 1}, {ui.Combo13, 2},
            {ui.Combo14, 3}, {ui.Combo15, 0}, {ui.Combo16, 1},
        };
        for (const auto& [list, position] : positions) {
            QCOMPARE(list->currentIndex(), position);
        }
        QCOMPARE(ui.Text4->text(), QStringLiteral("2000"));
        QCOMPARE(ui.Text2->text(), QStringLiteral("3000"));
        QCOMPARE(ui.Text3->text(), QStringLiteral("4660"));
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
        w.sink.onShow = [&] {
            Ui::Form1& ui = w.ui();
            for (QComboBox* list : {ui.Combo16, ui.Combo2, ui.Combo15}) {
                listsWhileShown.append(list->currentIndex());
            }
            boxesWhileShown = {ui.Text4->text(), ui.Text2->text(), ui.Text3->text()};
        };
        w.start();

        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("脉冲数不能大于8000"));
        QCOMPARE(listsWhileShown, (QList<int>{1, 4, 0}));
        QCOMPARE(boxesWhileShown, (QStringList{QStringLiteral("9000"), QStringLiteral("1000"),
                                               QStringLiteral("999000")}));
        QCOMPARE(w.ui().Text4->text(), QStringLiteral("1"));
        QCOMPARE(w.ui().Text2->text(), QStringLiteral("3000"));
        QCOMPARE(w.ui().Text3->text(), QStringLiteral("4660"));
    }

    void closingTheWindowWritesNothing() {
        Window w;
        w.addPort(1);
        w.writeFile("Com.TXT", "\"COM1\"\r\n");
        w.start();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QStringList before = w.files();
        const QByteArray port = w.fileContent("Com.TXT");
        const QByteArray baud = w.fileContent("btl.dat");
        w.form->close();
        w.form.reset();
        QCOMPARE(w.files(), before);
        QCOMPARE(w.fileContent("Com.TXT"), port);
        QCOMPARE(w.fileContent("btl.dat"), baud);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
