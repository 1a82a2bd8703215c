/*
 * Makes the program's window with English as its language and compares what it shows, word for
 * word, with the expected English. The fixture builds the window on files and ports that a test
 * prepares first, and collects the message boxes, which takeMessages() then hands over. Captions
 * are read from the controls; messages are provoked by a bad value, a port error, a silent unit,
 * unusable files or a bad profile. The language is state of the whole program, so it is set before
 * a window is created and put back to Chinese after each test.
 */
#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "bad_profiles.h"
#include "link/comm_errors.h"
#include "support/exchange_wait.h"
#include "support/window_fixture.h"
#include "ui/messages/message_sink.h"
#include "ui/panels/overlay_panel.h"
#include "ui/program/language.h"

using ui::MessageIcon;
using Window = testsupport::WindowFixture;
using testsupport::Button;

// The window made while English is the language. Each test chooses the language itself, so that a
// failing test leaves the next one in a known state.
class EnglishWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before every test function and again for every data row. UseLanguage
    // answers true for English and false for Chinese or German, so the two checks here also pin
    // down that result.
    void init() { QVERIFY(ui::UseLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom))); }
    void cleanup() { QVERIFY(!ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China))); }

    void captionsListsAndTooltipsAreEnglish() {
        Window w;
        w.create();
        QCOMPARE(w.form->windowTitle(),
                 QStringLiteral("TN26 incremental encoder depth (distance, length) - video "
                                "character overlay V1.65"));
        QCOMPARE(w.button(Button::Save)->text(), QStringLiteral("Save settings"));
        QCOMPARE(w.button(Button::Clear)->text(), QStringLiteral("Clear"));
        QCOMPARE(w.ui().Combo1->toolTip(), QStringLiteral("Choose or close the serial port"));
        QCOMPARE(w.ui().Combo11->itemText(0), QStringLiteral("Y-M-D h:m:s"));
        QCOMPARE(w.ui().Combo15->itemText(0), QStringLiteral("Fwd"));
        QCOMPARE(w.ui().Text2->accessibleName(), QStringLiteral("Wheel circumference"));
        // Whatever shows Chinese in a caption has an English one now.
        for (const QLabel* label : w.form->findChildren<QLabel*>()) {
            // The range is the block of common Chinese characters. A caption without a translation
            // would keep its Chinese words and be named in the failure by its object name.
            QVERIFY2(!label->text().contains(
                         QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
        }
        // Lists whose text is read stay as they are: the port names and the baud rates.
        QCOMPARE(w.ui().Combo1->itemText(0), QStringLiteral("关闭"));
        QCOMPARE(w.ui().Combo22->itemText(5), QStringLiteral("9600"));
        // The list counts from 1 while its index counts from 0, so index 23 shows 24. Numbers have
        // to come through the change of language untouched.
        QCOMPARE(w.ui().Combo13->itemText(23), QStringLiteral("24"));
    }

    // The overlay area's words: its warnings and its menu entry.
    void overlayAreaIsEnglish() {
        Window w;
        w.addPort(1);
        w.start();
        w.set("time_shown", 1);
        // Putting the value on the row and column of the time makes the two overlap. The time is
        // switched on first, since the expected warning is about two items that are both shown.
        w.list("value_row").setCurrentIndex(w.list("time_row").currentIndex());
        w.list("value_column").setCurrentIndex(w.list("time_column").currentIndex());
        const QStringList warnings = w.form->overlayPanel().warnings();
        QVERIFY2(warnings.size() == 1, qPrintable(warnings.join(u'|')));
        // Just the beginning is compared: the row number that follows depends on where the lists
        // stood after the start.
        QVERIFY2(warnings[0].startsWith(QStringLiteral("the date and time and the measured value "
                                                       "overlap: row ")),
                 qPrintable(warnings[0]));
        QCOMPARE(w.form->overlayAction().text(), QStringLiteral("Overlay picture"));
    }

    // One message of each kind: a start-up notice, a field check, a port error, a unit that does
    // not answer (the pseudo-terminal stays silent), and a message with a count in it (also the
    // count shown under the editor).
    void messagesAreEnglish_data() {
        // The kind picks the branch in the test below that provokes the message. The icon travels
        // as an int, so the table needs no meta type for the enumeration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("no port") << 0 << int(MessageIcon::None) << "TN26 setup tool"
                                 << "No serial port found on this computer. Install a USB serial "
                                    "adapter, then start the program again.";
        QTest::newRow("field check") << 1 << int(MessageIcon::Critical) << "Error"
                                     << "The pulse count cannot be more than 8000";
        QTest::newRow("port error") << 2 << int(MessageIcon::Critical) << "Error"
                                    << "This serial port does not exist!";
        QTest::newRow("no answer") << 3 << int(MessageIcon::Critical) << ""
                                   << "Clearing failed";
        QTest::newRow("count") << 4 << int(MessageIcon::Critical) << "Error"
                               << "Too long: at most 120 characters can be sent at a time; send "
                                  "the rest in further passes over it. Now 121 characters";
    }
    void messagesAreEnglish() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Window w;
        if (kind == 0) {
            w.addMissingPort(1);
            // With the one port missing, loading is expected to fail, so this branch uses load()
            // and checks its result instead of calling start(). The message it leaves is read at
            // the end, like those of the other kinds.
            QVERIFY(!w.load(1));
            QCOMPARE(w.ui().Combo1->placeholderText(), QStringLiteral("No port"));
        } else {
            w.addPort(1);
            w.writeFile("Com.TXT", "\"COM1\"\r\n");
            w.start();
            // Whatever the start itself reported is dropped here. Otherwise messages[0] below
            // could be a start-up notice instead of the message this row provokes.
            w.takeMessages();
            Ui::Form1& ui = w.ui();
            if (kind == 1) {
                // 9000 lies above the limit of 8000 pulses, which brings up the field check's
                // message.
                w.set("pulses_per_revolution", QStringLiteral("9000"));
            } else if (kind == 2) {
                // The error is handed to the window directly, so the wording can be tested without
                // a port that really fails to open.
                w.form->PortNotOpened(seriallink::kNoSuchPort);
            } else if (kind == 3) {
                w.button(Button::Clear)->click();
                // The click merely begins the exchange. The failure is known once the unit has
                // stayed silent long enough, so reading the messages without this wait could find
                // none.
                testsupport::WaitForExchange(*w.form);
            } else {
                // One character more than the 120 allowed. The label then reads 120, while the
                // message gives the 121 that were put in: the two counts differ on purpose in what
                // is expected here.
                ui.RichTextBox1->setPlainText(testsupport::Repeat(QStringLiteral("a"), 121));
                QCOMPARE(ui.Label1->text(), QStringLiteral("120 characters"));
            }
        }
        const QList<testsupport::Message> messages = w.takeMessages();
        QVERIFY(!messages.isEmpty());
        // The first message alone is compared; a further one after it would not fail the test.
        QCOMPARE(int(messages[0].icon), icon);
        QCOMPARE(messages[0].title, title);
        QCOMPARE(messages[0].text, text);
    }

    void chineseIsTheDefaultForAnyOtherLanguage() {
        // init() has already chosen English, so this shows that German leads back to Chinese and
        // does not simply leave the previous language in place.
        QVERIFY(!ui::UseLanguage(QLocale(QLocale::German, QLocale::Germany)));
        Window w;
        w.create();
        QCOMPARE(w.button(Button::Save)->text(), QStringLiteral("保存设置"));
        QCOMPARE(ui::MessageWords("目前共有%1字符").arg(7), QStringLiteral("目前共有7字符"));
        QVERIFY(ui::UseLanguage(QLocale(QLocale::English, QLocale::UnitedStates)));
        // The Chinese text serves as the key of the lookup, and the language is consulted at the
        // time of the call: the same call gave Chinese two lines earlier. The number is filled in
        // after translation, so a translation has to keep its %1.
        QCOMPARE(ui::MessageWords("目前共有%1字符").arg(7), QStringLiteral("7 characters"));
    }

    // A file that cannot be stored and one that cannot be read are told in English too, with
    // the file's path.
    void storedFileFailuresAreEnglish() {
        Window w;
        w.addPort(1);
        // Without its line end: the index is stored again, and the read-only file refuses it.
        w.writeFile("btl.dat", "\"5\"");
        const QString baudFile = w.dir.filePath(QStringLiteral("btl.dat"));
        // The permissions are changed after the content is written, as the file would refuse the
        // write otherwise.
        QVERIFY(QFile::setPermissions(baudFile, QFile::ReadOwner | QFile::ReadGroup));
        const QString settingsFile = w.dir.filePath(QStringLiteral("cs.txt"));
        // A FIFO takes the place of the settings file. Opening one for reading normally blocks
        // until somebody opens it for writing, and nobody does here, so a start that simply opened
        // it would hang instead of reporting.
        QCOMPARE(::mkfifo(QFile::encodeName(settingsFile).constData(), 0644), 0);

        // Both files have to be in their prepared state by now, because the start is what reads
        // them.
        w.start();

        const QList<testsupport::Message> messages = w.takeMessages();
        // Exactly two, in this order: the baud rate file's failure comes before that of the
        // settings file. Neither failure may keep the other from being told.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].title, QStringLiteral("Error"));
        QCOMPARE(
            messages[0].text,
            QStringLiteral("Cannot save the file \"%1\": the file is read-only").arg(baudFile));
        QCOMPARE(messages[1].title, QStringLiteral("Error"));
        QCOMPARE(messages[1].text,
                 QStringLiteral("Cannot read the file \"%1\": it is a pipe (FIFO). "
                                "The defaults are used this time.")
                     .arg(settingsFile));
    }

    // Each kind of profile failure is told in English alone: only what the box quotes (the file,
    // a key, a value) may hold Chinese.
    void aBadProfileIsToldInEnglishAlone_data() { testsupport::AddBadProfileRows(); }
    void aBadProfileIsToldInEnglishAlone() {
        QFETCH(QByteArray, content);
        // The window that opened the profile is gone when the call returns; the path and the
        // messages are what remains of it.
        const auto [path, messages] = testsupport::OpenBadProfile(content);
        QCOMPARE(messages.size(), 1);
        const QString& text = messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("The profile cannot be used: ")) &&
                     text.contains(QStringLiteral("\"%1\"").arg(path)),
                 qPrintable(text));
        // The same mark opens and closes a quotation, so every quoted piece is cut out in turn:
        // from key "颜色" just the word key is left. An odd number of quotation marks would shift
        // the pairs and leave quoted text standing.
        const QString own = testsupport::OwnWords(text, u'"', u'"');
        // Wider than the range used for the captions: it also takes in Chinese punctuation and the
        // full-width forms, so a full-width comma or colon left between English words fails too.
        QVERIFY2(!own.contains(QRegularExpression(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-"
                                                                 "\\x{ffef}]"))),
                 qPrintable(text));
    }

    void aBadProfileReadsAsOneEnglishSentence_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");  // after the box's first words; %1: the path
        QTest::newRow("a mistyped key")
            << QByteArray(R"({"time_rwo": 2})")
            << QStringLiteral(
                   "\"%1\": unknown key \"time_rwo\"; did you mean \"time_row\"? the "
                   "keys are: \"text\", \"text_row\", \"text_column\", "
                   "\"text_shown\", \"value_row\", \"value_column\", \"time_row\", "
                   "\"time_column\", \"time_shown\", \"time_mode\", "
                   "\"horizontal_shift\", \"vertical_shift\", \"line_spacing\", "
                   "\"character_width\", \"counting\", \"pulses_per_revolution\", "
                   "\"circumference_mm\", \"alarm_mm\", \"range\"");
        // The value in the file is Chinese and must come back unchanged inside the quotation
        // marks, while the words around it are English.
        QTest::newRow("not one of its choices")
            << QByteArray(R"({"time_mode": "每秒"})")
            << QStringLiteral(
                   "\"%1\": key \"time_mode\": \"每秒\" is not allowed; "
                   "allowed: one of \"year-second\", \"month-second\", "
                   "\"hour-second\"");
        // 121 is the shortest length that is refused, and the message has to name both that length
        // and the limit of 120.
        QTest::newRow("a text too long")
            << "{\"text\": \"" + QByteArray(121, 'x') + "\"}"
            << QStringLiteral(
                   "\"%1\": key \"text\": a text of 121 characters is not allowed; "
                   "allowed: a string of up to 120 characters, \"\\n\" between lines "
                   "(a line break counts two), no other control character");
        QTest::newRow("a folder") << QByteArray("<folder>")
                                  << QStringLiteral("\"%1\" cannot be read: it is a folder");
    }
    void aBadProfileReadsAsOneEnglishSentence() {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        const auto [path, messages] = testsupport::OpenBadProfile(content);
        QCOMPARE(messages.size(), 1);
        // The whole text is compared, so the order of the listed keys and the punctuation count as
        // well. A key added to the profile format needs its name added to the expected text above.
        QCOMPARE(messages[0].text, QStringLiteral("The profile cannot be used: ") + said.arg(path));
    }

    // TN26_ENGLISH_WINDOW_PICTURE names a PNG file to receive a picture of the English window.
    void pictureOfTheEnglishWindow() {
        Window w;
        w.addPort(1);
        w.addPort(3);
        w.writeFile("Com.TXT", "\"COM1\"\r\n");
        w.writeFile("end.txt", "Pipe survey\r\n120 m down");
        w.start();
        w.form->show();
        // The picture is taken once the window is really on the screen, so that its layout and
        // size are settled.
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QImage picture = w.form->grab().toImage();
        QVERIFY(!picture.isNull());
        const QString path = qEnvironmentVariable("TN26_ENGLISH_WINDOW_PICTURE");
        // An unset variable reads as an empty path. The test then still proves that the window can
        // be drawn, but writes no file.
        if (!path.isEmpty()) {
            QVERIFY(picture.save(path));
        }
    }
};

QTEST_MAIN(EnglishWindowTest)
#include "english_window_test.moc"
