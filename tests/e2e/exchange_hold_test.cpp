#include <QApplication>
#include <QTest>
#include <QTimer>

#include "support/exchange_wait.h"
#include "window_rig.h"

using e2e::WindowRig;
using testsupport::Button;

// While an exchange runs the window goes on handling events, but no input reaches its controls.
class ExchangeHoldTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowAnswersButTakesNoInputDuringAnExchange() {
        WindowRig rig;
        rig.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
        rig.takeMessages();

        rig.button(Button::Save)->click();
        QVERIFY(rig.form->busy());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

        // A timer of the window's thread fires in the middle of the first pause.
        bool answered = false;
        QTimer::singleShot(WindowRig::kSettlePause / 2, rig.form.get(), [&] {
            answered = rig.form->busy();
            QTest::mouseClick(rig.button(Button::ReadCount), Qt::LeftButton);
            QTest::keyClick(&rig.box("alarm_mm"), Qt::Key_Escape);
            QTest::keyClicks(&rig.box("pulses_per_revolution"), QStringLiteral("9"));
        });
        QVERIFY(QTest::qWaitFor([&] { return !rig.form->busy(); }, 10000));

        QVERIFY(answered);
        QCOMPARE(rig.text("pulses_per_revolution"), QStringLiteral("1000"));
        QCOMPARE(rig.received().size(), std::size_t{5});
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
        QVERIFY(!QApplication::overrideCursor());

        // Input reaches the window again once the outcome is shown.
        QTest::mouseClick(rig.button(Button::ReadCount), Qt::LeftButton);
        testsupport::WaitForExchange(*rig.form);
        QCOMPARE(rig.takeMessages().size(), 1);
    }
};

QTEST_MAIN(ExchangeHoldTest)
#include "exchange_hold_test.moc"
