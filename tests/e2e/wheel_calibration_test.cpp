/*
 * Drives the wheel calibration dialog against a simulated unit and checks its words, the frames it
 * sends and the boxes it fills. Each test builds its own WindowRig and opens the dialog through
 * the window's action. The start button reads a first count, the wheel is rolled or left still,
 * and the finish button reads a second one. The result rests on the difference of the two counts
 * and on the distance typed in, so the order start, roll, finish matters.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "support/exchange_wait.h"
#include "ui/dialogs/wheel_calibration_dialog.h"
#include "ui/program/language.h"
#include "window_rig.h"

using e2e::WindowRig;
using ui::WheelCalibrationDialog;

using testsupport::Button;

namespace {

// The dialog as the window's context menu opens it.
WheelCalibrationDialog& OpenDialog(WindowRig& rig) {
    WheelCalibrationDialog& dialog = rig.form->wheelCalibration();
    // QVERIFY leaves a test with a plain return, which a function returning a reference cannot do,
    // so a failure here ends the run through qFatal.
    if (!rig.form->actions().contains(&dialog.openAction())) {
        qFatal("the context menu does not offer the calibration");
    }
    dialog.openAction().trigger();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        qFatal("the dialog did not show");
    }
    return dialog;
}

}  // namespace

class WheelCalibrationTest : public QObject {
    Q_OBJECT

  private slots:
    // A worn wheel of 1003 mm rolled over 20 m: the dialog finds it, puts it into the
    // circumference box and closes; the count is read twice and nothing else is sent, and the
    // window tells nothing in a message box.
    void theCircumferenceFoundGoesIntoItsBoxAndNothingIsSent() {
        WindowRig rig;
        rig.form->show();
        rig.unit.setWheel(1003);
        // Starting above zero shows that the difference counts: the second reading is 19980, yet
        // the result must say 19940.
        rig.unit.setCount(40);
        WheelCalibrationDialog& dialog = OpenDialog(rig);
        QVERIFY(!dialog.finishButton().isEnabled());
        QVERIFY(!dialog.useButton().isEnabled());
        // 2000 cm is the same 20000 mm that the wheel is rolled below; the two must agree for the
        // expected figures to hold.
        dialog.distanceBox().setText(QStringLiteral("2000"));
        dialog.distanceUnitList().setCurrentText(QStringLiteral("cm"));

        rig.press(&dialog.startButton());
        QVERIFY(dialog.finishButton().isEnabled());
        QVERIFY(dialog.resultLabel().text().contains(QStringLiteral("40")));
        rig.unit.roll(20000);
        rig.press(&dialog.finishButton());
        const QString result = dialog.resultLabel().text();
        // At 1000 pulses a revolution, 20000 mm on a 1003 mm wheel gives 20000 / 1003 * 1000 =
        // 19940 whole pulses.
        QVERIFY2(result.contains(QStringLiteral("19940")), qPrintable(result));
        // 20000 mm * 1000 / 19940 pulses = 1003.009 mm, rounded to 1003 for the box.
        QVERIFY2(result.contains(QStringLiteral("周长：1003 mm（精确值 1003.009 mm）")),
                 qPrintable(result));
        // With 1000 mm still set, 100 m is counted as 100 * 1000 / 1003.009 = 99.700 m, which is
        // 0.300 m short.
        QVERIFY2(result.contains(QStringLiteral("每100 m少计0.300 m")), qPrintable(result));
        QVERIFY(!result.contains(QStringLiteral("注意")));
        QCOMPARE(rig.received().size(), std::size_t{2});
        QCOMPARE(rig.received()[0][1], std::uint8_t{0x26});
        QCOMPARE(rig.received()[1][1], std::uint8_t{0x26});

        QVERIFY(dialog.useButton().isEnabled());
        dialog.useButton().click();
        QCOMPARE(rig.text("circumference_mm"), QStringLiteral("1003"));
        QCOMPARE(rig.form->settingsModel().values.circumference, std::uint16_t{1003});
        QVERIFY(!dialog.isVisible());
        // Gives a frame sent on closing time to arrive before the frames are counted again.
        QTest::qWait(50);
        QCOMPARE(rig.received().size(), std::size_t{2});
        QVERIFY(rig.takeMessages().isEmpty());
        // The unit keeps its old 1000 mm: taking over the result changes only the window's box and
        // model.
        QCOMPARE(rig.unit.state().settings.circumference, std::uint16_t{1000});
    }

    // While the dialog's reading runs, neither the dialog nor the window takes input; a count
    // that does not come is told as the window tells it, and the dialog starts again.
    void itsReadingsAreHeldAndAFailureIsToldAsAlways() {
        WindowRig rig;
        rig.form->show();
        WheelCalibrationDialog& dialog = OpenDialog(rig);
        rig.unit.setFault({sim::Fault::Mode::Delay, 300});
        rig.press(&dialog.startButton());
        QVERIFY(dialog.finishButton().isEnabled());
        rig.takeMessages();
        rig.unit.clearReceived();

        // A plain click, so that the checks below run while the delayed answer is still awaited;
        // WaitForExchange then sees it through.
        dialog.finishButton().click();
        QVERIFY(rig.form->busy());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QTest::mouseClick(&dialog.startButton(), Qt::LeftButton);
        QTest::keyClicks(&dialog.distanceBox(), QStringLiteral("5"));
        QTest::mouseClick(rig.button(Button::ReadCount), Qt::LeftButton);
        testsupport::WaitForExchange(*rig.form);
        QCOMPARE(dialog.distanceBox().text(), QStringLiteral("10"));
        // The one frame is the finish reading; the clicks on the start and read buttons sent none.
        QCOMPARE(rig.received().size(), std::size_t{1});
        // No roll: the count did not move.
        QVERIFY2(dialog.resultLabel().text().contains(QStringLiteral("计数没有变化")),
                 qPrintable(dialog.resultLabel().text()));
        QVERIFY(!dialog.useButton().isEnabled());

        rig.unit.setFault({sim::Fault::Mode::Silent});
        rig.press(&dialog.startButton());
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("读出失败"));
        QVERIFY(dialog.resultLabel().text().contains(QStringLiteral("未能读出计数")));
        QVERIFY(!dialog.finishButton().isEnabled());
        QVERIFY(!rig.portOpen());
    }

    // Its words come in English too, the result's among them.
    void itSpeaksEnglish() {
        QVERIFY(ui::UseLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom)));
        {
            // The inner block destroys the window before the language is switched back below.
            WindowRig rig;
            rig.form->show();
            WheelCalibrationDialog& dialog = OpenDialog(rig);
            QCOMPARE(dialog.openAction().text(), QStringLiteral("Calibrate wheel…"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Calibrate the wheel"));
            QCOMPARE(dialog.useButton().text(), QStringLiteral("Use this circumference"));
            dialog.distanceBox().setText(QStringLiteral("200"));
            rig.press(&dialog.startButton());
            rig.unit.roll(200000);
            rig.press(&dialog.finishButton());
            // 200 m over 200000 pulses is 1 mm a pulse, and one pulse in 200000 shifts 1000 mm by
            // 0.005 mm.
            QCOMPARE(dialog.resultLabel().text(),
                     QStringLiteral("Pulses counted: 200000\nCircumference: 1000 mm (1000.000 mm "
                                    "exactly)\nCircumference now: 1000 mm, right to the "
                                    "millimetre over 100 m\nResolution: 1.000 mm a pulse; one "
                                    "pulse moves the result by 0.005 mm"));
        }
        QVERIFY(!ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China)));
    }
};

QTEST_MAIN(WheelCalibrationTest)
#include "wheel_calibration_test.moc"
