#include <QApplication>
#include <QTest>
#include <QTimer>

#include "bench.h"
#include "support/exchange_wait.h"
#include "ui/dialogs/wheel_calibration_dialog.h"
#include "ui/program/language.h"

using e2e::Bench;
using ui::WheelCalibrationDialog;

using testsupport::Button;

namespace {

// The dialog as the window's context menu opens it.
WheelCalibrationDialog& OpenDialog(Bench& bench) {
    WheelCalibrationDialog& dialog = bench.form->wheelCalibration();
    if (!bench.form->actions().contains(&dialog.openAction())) {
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
        Bench bench;
        bench.form->show();
        bench.unit.setWheel(1003);
        bench.unit.setCount(40);
        WheelCalibrationDialog& dialog = OpenDialog(bench);
        QVERIFY(!dialog.finishButton().isEnabled());
        QVERIFY(!dialog.useButton().isEnabled());
        dialog.distanceBox().setText(QStringLiteral("2000"));
        dialog.distanceUnitList().setCurrentText(QStringLiteral("cm"));

        bench.press(&dialog.startButton());
        QVERIFY(dialog.finishButton().isEnabled());
        QVERIFY(dialog.resultLabel().text().contains(QStringLiteral("40")));
        bench.unit.roll(20000);
        bench.press(&dialog.finishButton());
        const QString result = dialog.resultLabel().text();
        QVERIFY2(result.contains(QStringLiteral("19940")), qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("周长：1003 mm（精确值 1003.009 mm）")),
                 qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("每100 m少计0.300 m")), qPrintable(result));
        QVERIFY(!result.contains(QStringLiteral("注意")));
        QCOMPARE(bench.received().size(), std::size_t{2});
        QCOMPARE(bench.received()[0][1], std::uint8_t{0x26});
        QCOMPARE(bench.received()[1][1], std::uint8_t{0x26});

        QVERIFY(dialog.useButton().isEnabled());
        dialog.useButton().click();
        QCOMPARE(bench.text("circumference_mm"), QStringLiteral("1003"));
        QCOMPARE(bench.form->settingsModel().values.circumference, std::uint16_t{1003});
        QVERIFY(!dialog.isVisible());
        QTest::qWait(50);
        QCOMPARE(bench.received().size(), std::size_t{2});
        QVERIFY(bench.takeMessages().isEmpty());
        QCOMPARE(bench.unit.state().settings.circumference, std::uint16_t{1000});
    }

    // While the dialog's reading runs, neither the dialog nor the window takes input; a count
    // that does not come is told as the window tells it, and the dialog starts again.
    void itsReadingsAreHeldAndAFailureIsToldAsAlways() {
        Bench bench;
        bench.form->show();
        WheelCalibrationDialog& dialog = OpenDialog(bench);
        bench.unit.setFault({sim::Fault::Mode::Delay, 300});
        bench.press(&dialog.startButton());
        QVERIFY(dialog.finishButton().isEnabled());
        bench.takeMessages();
        bench.unit.clearReceived();

        dialog.finishButton().click();
        QVERIFY(bench.form->busy());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QTest::mouseClick(&dialog.startButton(), Qt::LeftButton);
        QTest::keyClicks(&dialog.distanceBox(), QStringLiteral("5"));
        QTest::mouseClick(bench.button(Button::ReadCount), Qt::LeftButton);
        testsupport::WaitForExchange(*bench.form);
        QCOMPARE(dialog.distanceBox().text(), QStringLiteral("10"));
        QCOMPARE(bench.received().size(), std::size_t{1});
        // No roll: the count did not move.
        QVERIFY2(dialog.resultLabel().text().contains(QStringLiteral("计数没有变化")),
                 qPrintable(dialog.resultLabel().text()));
        QVERIFY(!dialog.useButton().isEnabled());

        bench.unit.setFault({sim::Fault::Mode::Silent});
        bench.press(&dialog.startButton());
        const QList<e2e::Message> messages = bench.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("读出失败"));
        QVERIFY(dialog.resultLabel().text().contains(QStringLiteral("未能读出计数")));
        QVERIFY(!dialog.finishButton().isEnabled());
        QVERIFY(!bench.portOpen());
    }

    // Its words come in English too, the result's among them.
    void itSpeaksEnglish() {
        QVERIFY(ui::UseLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom)));
        {
            Bench bench;
            bench.form->show();
            WheelCalibrationDialog& dialog = OpenDialog(bench);
            QCOMPARE(dialog.openAction().text(), QStringLiteral("Calibrate wheel…"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Calibrate the wheel"));
            QCOMPARE(dialog.useButton().text(), QStringLiteral("Use this circumference"));
            dialog.distanceBox().setText(QStringLiteral("200"));
            bench.press(&dialog.startButton());
            bench.unit.roll(200000);
            bench.press(&dialog.finishButton());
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
