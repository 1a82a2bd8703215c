/*
 * Checks how the text of a number box becomes a reading: each row gives a text and one of three
 * conversions to ReadBox(), with the problem and the value that must come back.
 */
#include "ui/controls/box_value.h"

#include <QTest>

using ui::BoxProblem;

// QTest::addColumn and QFETCH need this to carry the conversion in a table column.
Q_DECLARE_METATYPE(ui::BoxConversion)

class BoxValueTest : public QObject {
    Q_OBJECT

  private slots:
    void readBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ui::BoxConversion>("convert");
        QTest::addColumn<BoxProblem>("problem");
        QTest::addColumn<int>("value");

        const auto i16 = ui::BoxToInt16;
        const auto i32 = ui::BoxToInt32;
        const auto single = ui::BoxToInt32ViaSingle;
        QTest::newRow("empty") << "" << i32 << BoxProblem::Empty << 0;
        QTest::newRow("zero") << "0" << i16 << BoxProblem::Zero << 0;
        QTest::newRow("0.5 rounds to even 0") << "0.5" << i16 << BoxProblem::Zero << 0;
        // The sign is judged after rounding: -0.4 becomes 0 and is Zero, while -0.6 below becomes
        // -1 and is Negative.
        QTest::newRow("-0.4 is zero, not negative") << "-0.4" << i32 << BoxProblem::Zero << 0;
        QTest::newRow("1.5 rounds to 2") << "1.5" << i16 << BoxProblem::None << 2;
        QTest::newRow("2.5 rounds to 2") << "2.5" << i32 << BoxProblem::None << 2;
        QTest::newRow("exponent") << "1e3" << i16 << BoxProblem::None << 1000;
        QTest::newRow("largest alarm") << "9999999" << i32 << BoxProblem::None << 9999999;
        QTest::newRow("-0.6 is negative") << "-0.6" << i32 << BoxProblem::Negative << 0;
        QTest::newRow("negative") << "-5" << i16 << BoxProblem::Negative << 0;
        QTest::newRow("below every width") << "-1e12" << i32 << BoxProblem::Negative << 0;
        // Unreadable text and numbers out of range share the Negative problem, with value 0; 40000
        // is above the 16-bit limit of 32767.
        QTest::newRow("not a number") << "abc" << i32 << BoxProblem::Negative << 0;
        QTest::newRow("too wide for 16 bits") << "40000" << i16 << BoxProblem::Negative << 0;
        // Near 4194304 single precision steps by 0.5, so 4194304.7 becomes 4194304.5 and rounds to
        // the even 4194304; without the detour it rounds to 4194305.
        QTest::newRow("single precision detour")
            << "4194304.7" << single << BoxProblem::None << 4194304;
        QTest::newRow("no detour for the alarm")
            << "4194304.7" << i32 << BoxProblem::None << 4194305;
    }

    void readBox() {
        QFETCH(QString, text);
        QFETCH(ui::BoxConversion, convert);
        QFETCH(BoxProblem, problem);
        QFETCH(int, value);

        const ui::BoxReading reading = ui::ReadBox(text, convert);

        QCOMPARE(reading.problem, problem);
        QCOMPARE(reading.value, value);
    }
};

QTEST_MAIN(BoxValueTest)
#include "box_value_test.moc"
