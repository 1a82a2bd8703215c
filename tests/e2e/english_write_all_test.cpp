/*
 * Runs the same write-all from a Chinese and an English window and requires identical bytes at the
 * unit and in the stored files, with only the message text differing. The language is set for the
 * whole program, so it must be chosen before the rig builds its window and put back to Chinese
 * afterwards.
 */
#include <QTest>

#include "protocol/codepage936.h"
#include "ui/program/language.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

// Holds copies of the results, since the rig they come from is gone once the run returns.
struct WriteAllRun {
    QString sent;
    QByteArray storedSettings;
    QByteArray storedText;
    QList<e2e::Message> messages;
};

// Write-all from a window made in the given language, every list away from its default and a
// text in both scripts.
WriteAllRun WriteAllIn(const QLocale& language) {
    ui::UseLanguage(language);
    WindowRig rig;
    Ui::Form1& ui = rig.ui();
    for (QComboBox* list :
         {ui.Combo2, ui.Combo3, ui.Combo4, ui.Combo5, ui.Combo6, ui.Combo7, ui.Combo8, ui.Combo9,
          ui.Combo10, ui.Combo11, ui.Combo12, ui.Combo13, ui.Combo14, ui.Combo15}) {
        // Picks by position, because an entry's text may depend on the language.
        list->setCurrentIndex(list->count() - 1);
    }
    rig.set("pulses_per_revolution", QStringLiteral("1000"));
    rig.set("circumference_mm", QStringLiteral("1000"));
    rig.set("alarm_mm", QStringLiteral("999000"));
    ui.RichTextBox1->setPlainText(QStringLiteral("Depth 深度\n1 m"));
    rig.takeMessages();
    rig.press(Button::Save);
    WriteAllRun run{e2e::HexOf(rig.received()), rig.fileContent(QStringLiteral("cs.txt")),
                    rig.fileContent(QStringLiteral("end.txt")), rig.takeMessages()};
    ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China));
    return run;
}

}  // namespace

class EnglishWriteAllTest : public QObject {
    Q_OBJECT

  private slots:
    void theUnitReceivesTheSameBytesInBothLanguages() {
        const WriteAllRun chinese = WriteAllIn(QLocale(QLocale::Chinese, QLocale::China));
        const WriteAllRun english = WriteAllIn(QLocale(QLocale::English, QLocale::UnitedStates));

        // Without this, two runs that sent nothing would compare as equal.
        QVERIFY(!chinese.sent.isEmpty());
        QCOMPARE(english.sent, chinese.sent);
        QCOMPARE(english.storedSettings, chinese.storedSettings);
        // Checks against bytes worked out independently, with the editor's \n stored as \r\n;
        // comparing the two runs alone would miss an error common to both.
        QCOMPARE(english.storedText,
                 QByteArray::fromStdString(protocol::ToCodePage936(u"Depth 深度\r\n1 m")));
        QCOMPARE(english.storedText, chinese.storedText);
        QCOMPARE(chinese.messages.size(), 1);
        QCOMPARE(english.messages.size(), 1);
        QCOMPARE(chinese.messages[0].text, QStringLiteral("设置成功"));
        QCOMPARE(english.messages[0].text, QStringLiteral("Settings saved"));
    }

    // The editor's design text is data: a first run in English sends and stores it as it is.
    void aFirstRunInEnglishSendsTheDesignText() {
        ui::UseLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
        WindowRig rig;
        rig.takeMessages();
        rig.press(Button::Save);
        // Comes before the checks, because a failing one returns from the test and would leave the
        // program in English.
        ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China));

        // The design text must stay Chinese in the English window: a translated one would change
        // what the unit displays.
        QCOMPARE(rig.ui().RichTextBox1->toPlainText(), QStringLiteral("字符叠加器"));
        QVERIFY(rig.unit.state().text == u"字符叠加器");
        QCOMPARE(rig.fileContent(QStringLiteral("end.txt")),
                 QByteArray::fromStdString(protocol::ToCodePage936(u"字符叠加器")));
        QCOMPARE(rig.takeMessages().size(), 1);
    }
};

QTEST_MAIN(EnglishWriteAllTest)
#include "english_write_all_test.moc"
