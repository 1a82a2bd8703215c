#include <QApplication>
#include <QTest>
#include <QTimer>

#include "bench.h"
#include "support/exchange_wait.h"

using e2e::Bench;
using testsupport::Button;

// While an exchange runs the window goes on handling events, but no input reaches its controls.
class ExchangeHoldTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowAnswersButTakesNoInputDuringAnExchange() {
        Bench bench;
        bench.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(bench.form.get()));
        bench.takeMessages();

        bench.button(Button::Save)->click();
        QVERIFY(bench.form->busy());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

        // A timer of the window's thread fires in the middle of the first pause.
        bool answered = false;
        QTimer::singleShot(Bench::kSettlePause / 2, bench.form.get(), [&] {
            answered = bench.form->busy();
            QTest::mouseClick(bench.button(Button::ReadCount), Qt::LeftButton);
            QTest::keyClick(&bench.box("alarm_mm"), Qt::Key_Escape);
            QTest::keyClicks(&bench.box("pulses_per_revolution"), QStringLiteral("9"));
        });
        QVERIFY(QTest::qWaitFor([&] { return !bench.form->busy(); }, 10000));

        QVERIFY(answered);
        QCOMPARE(bench.text("pulses_per_revolution"), QStringLiteral("1000"));
        QCOMPARE(bench.received().size(), std::size_t{5});
        const QList<e2e::Message> messages = bench.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
        QVERIFY(!QApplication::overrideCursor());

        // Input reaches the window again once the outcome is shown.
        QTest::mouseClick(bench.button(Button::ReadCount), Qt::LeftButton);
        testsupport::WaitForExchange(*bench.form);
        QCOMPARE(bench.takeMessages().size(), 1);
    }
};

QTEST_MAIN(ExchangeHoldTest)
#include "exchange_hold_test.moc"
