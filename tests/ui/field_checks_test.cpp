/*
 * Puts texts into the window's number boxes and checks what the box holds afterwards and which
 * messages appeared. A table gives the box, its starting text, the way of input and the expected
 * result; one test function runs all rows, and a second one looks at the moment when the message
 * is on show. The way of input matters because the check runs on every change: typed keys are
 * judged one by one, a paste or a change by code as a whole.
 */
#include <QLineEdit>
#include <QTest>

#include "support/window_fixture.h"

using ui::MessageIcon;
using Window = testsupport::WindowFixture;

namespace {

// The search starts at the parent of Frame1 and goes down through all levels, so it finds boxes
// inside and outside that frame. An unknown name gives null, which the caller has to check.
QLineEdit* Field(Ui::Form1& ui, const QString& name) {
    return ui.Frame1->parentWidget()->findChild<QLineEdit*>(name);
}

// Names ending in A hold the message for a text that is no number, those ending in B the one for a
// number above the limit. They are compared in full, so a change of wording in the program has to
// be made here too.
const QString kCircumferenceA = QStringLiteral("同步转动轮直径有效值1-8000mm的十进制数");
const QString kCircumferenceB = QStringLiteral("同步转动轮直径不能大于8000mm");
const QString kPulsesA = QStringLiteral("脉冲数有效值1-8000的十进制数");
const QString kPulsesB = QStringLiteral("脉冲数不能大于8000");
const QString kAlarmB = QStringLiteral("报警有效值不能大于9999999mm");
const QString kPresetA = QStringLiteral("预置测试值必须为1-9999999mm的十进制数");
const QString kPresetB = QStringLiteral("预置测试值不能大于9999999mm");

}  // namespace

class FieldChecksTest : public QObject {
    Q_OBJECT

  private slots:
    void checkOnEveryChange_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("how");  // "type" keys, "paste" over all, "set" by code
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("messages");

        // The keys pass as 8, 80 and 800; the fourth makes 8001, which is above 8000, and the box
        // falls back to 1.
        QTest::newRow("8001 typed into Text2") << "Text2"
                                               << ""
                                               << "type"
                                               << "8001"
                                               << "1" << QStringList{kCircumferenceB};
        QTest::newRow("letter after 1000 in Text4") << "Text4"
                                                    << "1000"
                                                    << "type"
                                                    << "x"
                                                    << "1" << QStringList{kPulsesA};
        // Spaces are taken out without a message, also the one between the digits: " 12 3 "
        // becomes 123.
        QTest::newRow("spaces pasted into Text3") << "Text3"
                                                  << "999000"
                                                  << "paste"
                                                  << " 12 3 "
                                                  << "123" << QStringList{};
        // The input has two flaws, yet the user is told once: spaces go silently, and the letter
        // alone brings the message.
        QTest::newRow("spaces and a letter give one message") << "Text4"
                                                              << "1000"
                                                              << "paste"
                                                              << " 12 a"
                                                              << "1" << QStringList{kPulsesA};
        // An empty box is accepted as it is. Otherwise nobody could clear a box to type a new
        // number.
        for (const char* field : {"Text2", "Text3", "Text4", "Text5"}) {
            QTest::newRow(qPrintable(QStringLiteral("emptied %1").arg(field)))
                << field << "5"
                << "paste"
                << ""
                << "" << QStringList{};
        }
        // The first key is judged at once, and a lone minus is not yet a number. Typing -5 from
        // the left therefore stops at its first character.
        QTest::newRow("minus alone in Text2") << "Text2"
                                              << ""
                                              << "type"
                                              << "-"
                                              << "1" << QStringList{kCircumferenceA};
        // The value put back depends on the box: 100000 here, 1 for Text2 and Text4, and 9999999
        // for Text3.
        QTest::newRow("minus alone in Text5") << "Text5"
                                              << ""
                                              << "type"
                                              << "-"
                                              << "100000" << QStringList{kPresetA};
        // The character \x01 is no input but a sign to the test to move the cursor to the front.
        // The minus then lands before the 5, and the box goes straight from 5 to -5, which is a
        // number and not above the limit.
        QTest::newRow("-5 reached by editing") << "Text5"
                                               << "5"
                                               << "type"
                                               << "\x01-"
                                               << "-5" << QStringList{};
        // The number is rounded before it is compared, halves going to the even neighbour: 8000.5
        // counts as 8000 and stays, while 8000.6 in the next row counts as 8001 and is refused.
        // The text itself is not rounded.
        QTest::newRow("8000.5 rounds to even") << "Text4"
                                               << ""
                                               << "set"
                                               << "8000.5"
                                               << "8000.5" << QStringList{};
        QTest::newRow("8000.6 is above") << "Text4"
                                         << ""
                                         << "set"
                                         << "8000.6"
                                         << "1" << QStringList{kPulsesB};
        QTest::newRow("not numeric in Text5") << "Text5"
                                              << "999000"
                                              << "paste"
                                              << "abc"
                                              << "100000" << QStringList{kPresetA};
        // One above the limit of 9999999. This box falls back to the limit itself, not to a small
        // value.
        QTest::newRow("read back above the alarm limit") << "Text3"
                                                         << "999000"
                                                         << "set"
                                                         << "10000000"
                                                         << "9999999" << QStringList{kAlarmB};
        // Eleven digits do not fit into 32 bits. The number must still count as too large, neither
        // wrapping round to a small one nor being called not numeric.
        QTest::newRow("beyond 32 bits") << "Text5"
                                        << ""
                                        << "set"
                                        << "99999999999"
                                        << "100000" << QStringList{kPresetB};
        // The largest double is about 1.8e308, so 1e999 overflows. The expected message is the one
        // for a value above the limit, not the one for a text that is no number.
        QTest::newRow("beyond double") << "Text2"
                                       << ""
                                       << "set"
                                       << "1e999"
                                       << "1" << QStringList{kCircumferenceB};
        // Size alone is no reason to refuse: the comparison is with the upper limit, and a
        // negative number is below it.
        QTest::newRow("huge negative passes") << "Text3"
                                              << ""
                                              << "set"
                                              << "-99999999999"
                                              << "-99999999999" << QStringList{};
        // The exponent is understood, 1e3 being 1000, and the text stays as written instead of
        // being turned into 1000.
        QTest::newRow("exponent and leading point pass") << "Text2"
                                                         << ""
                                                         << "set"
                                                         << "1e3"
                                                         << "1e3" << QStringList{};
        QTest::newRow("fraction, sign and zero stay") << "Text4"
                                                      << ""
                                                      << "set"
                                                      << "+0.5"
                                                      << "+0.5" << QStringList{};
        // Unicode counts these characters as digits, so a check built on QChar::isDigit would let
        // them pass. Here they must be refused as not numeric.
        QTest::newRow("full-width digits are not numeric") << "Text2"
                                                           << ""
                                                           << "set"
                                                           << "１２"
                                                           << "1" << QStringList{kCircumferenceA};
    }

    void checkOnEveryChange() {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(QStringList, messages);

        Window w;
        w.create();
        QLineEdit* box = Field(w.ui(), field);
        QVERIFY(box != nullptr);
        box->setText(start);
        // The starting text goes through the same check as any other change; a message it might
        // cause must not be counted with those of the input.
        w.takeMessages();

        if (how == "type") {
            box->setFocus();
            // The cursor goes behind the last character with nothing selected, so the keys add to
            // the starting text: x after 1000 gives 1000x.
            box->end(false);
            for (const QChar c : input) {
                if (c == QChar(1)) {
                    box->home(false);
                } else {
                    // The conversion keeps Latin-1 characters alone, so rows with other
                    // characters, such as the full-width digits, have to use "set" or "paste".
                    QTest::keyClick(box, c.toLatin1());
                }
            }
        } else if (how == "paste") {
            box->selectAll();
            // Inserting over the selection replaces the old text, as a paste does, without
            // touching the clipboard. An empty input simply deletes what was selected.
            box->insert(input);
        } else {
            // A change by code emits textChanged but not textEdited, so these rows also prove that
            // values not entered by the user are checked.
            box->setText(input);
        }

        QCOMPARE(box->text(), expected);
        QStringList shown;
        for (const testsupport::Message& message : w.takeMessages()) {
            QCOMPARE(message.icon, MessageIcon::Critical);
            QCOMPARE(message.title, QStringLiteral("错误"));
            shown << message.text;
        }
        // Compared as a whole list, so a second message fails a row just as a missing one does,
        // and an empty list demands silence.
        QCOMPARE(shown, messages);
    }

    void resetHappensAfterTheMessageIsClosed() {
        Window w;
        w.create();
        QString textWhileShown;
        // The callback reads the box while the message is on show. Were there no message, the
        // variable would stay empty and the first comparison below would fail.
        w.sink.onShow = [&] { textWhileShown = w.text("circumference_mm"); };
        w.set("circumference_mm", QStringLiteral("9000"));
        // The user still sees the refused 9000 behind the message that speaks of it; the 1 takes
        // its place afterwards.
        QCOMPARE(textWhileShown, QStringLiteral("9000"));
        QCOMPARE(w.text("circumference_mm"), QStringLiteral("1"));
    }
};

QTEST_MAIN(FieldChecksTest)
#include "field_checks_test.moc"
