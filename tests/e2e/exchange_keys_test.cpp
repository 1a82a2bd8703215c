#include <QAction>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "bench.h"
#include "protocol/settings.h"
#include "support/exchange_wait.h"
#include "ui/panels/profile_panel.h"

using e2e::Bench;

using testsupport::Button;

namespace {

void Show(Bench& bench) {
    bench.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(bench.form.get()));
    bench.form->activateWindow();
    bench.takeMessages();
}

QByteArray StoredFrom(const Bench& bench) {
    return QByteArray::fromStdString(protocol::StoredSettings(bench.form->settingsModel().values));
}

// Frames the unit has received when the key comes: none (opening), the prelude (first pause),
// prelude and text (second pause), everything (the acknowledgement's wait, the unit late).
constexpr std::size_t kWriteSteps[] = {0, 1, 3, 5};

}  // namespace

// While an exchange runs, the window's shortcuts and its context menu are held like a click:
// nothing changes what is shown or sent, and the write ends as it would have.
class ExchangeKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void shortcutsAreHeldDuringEachStepOfAWrite_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("F2: the overlay area") << QKeySequence(Qt::Key_F2);
        QTest::newRow("Ctrl+O: open a profile") << QKeySequence(QKeySequence::Open);
        QTest::newRow("Ctrl+S: save a profile") << QKeySequence(QKeySequence::Save);
    }

    void shortcutsAreHeldDuringEachStepOfAWrite() {
        QFETCH(QKeySequence, keys);
        for (const std::size_t step : kWriteSteps) {
            Bench bench;
            bench.unit.setFault({sim::Fault::Mode::Delay, 200});
            Show(bench);
            const QList<QAction*> actions = {&bench.form->overlayAction(),
                                             &bench.form->profilePanel().openAction(),
                                             &bench.form->profilePanel().saveAction()};
            QList<std::shared_ptr<QSignalSpy>> triggered;
            for (QAction* action : actions) {
                triggered.append(std::make_shared<QSignalSpy>(action, &QAction::triggered));
            }
            const QSize size = bench.form->size();
            bench.ui().Text4->setFocus();
            bench.set("pulses_per_revolution", QStringLiteral("2500"));
            bench.button(Button::Save)->click();
            QVERIFY(bench.waitForReceived(step));

            // A dialog that opens runs its own loop: it is closed again, and its action's
            // trigger is what fails the test.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                }
            });
            closer.start(50);
            QTest::keySequence(bench.ui().Text4, keys);
            QVERIFY(bench.form->busy());
            testsupport::WaitForExchange(*bench.form);

            for (qsizetype i = 0; i < actions.size(); ++i) {
                QVERIFY2(triggered[i]->isEmpty(), qPrintable(actions[i]->text()));
            }
            QCOMPARE(bench.form->size(), size);
            QCOMPARE(bench.received().size(), std::size_t{5});
            QCOMPARE(bench.fileContent(QStringLiteral("cs.txt")), StoredFrom(bench));
            const QList<e2e::Message> messages = bench.takeMessages();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
        }
    }

    // The same keys after the exchange act as always, so the hold above is the exchange's.
    void shortcutsActWhenNoExchangeRuns() {
        Bench bench;
        Show(bench);
        QSignalSpy toggled(&bench.form->overlayAction(), &QAction::toggled);
        const int width = bench.form->width();
        QTest::keyClick(bench.ui().Text4, Qt::Key_F2);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(bench.form->width() != width);
    }

    void theContextMenuDoesNotOpenDuringAnExchange() {
        Bench bench;
        bench.unit.setFault({sim::Fault::Mode::Delay, 200});
        Show(bench);
        bench.button(Button::ReadCount)->click();
        QVERIFY(bench.form->busy());
        const QPoint at = bench.ui().Text4->rect().center();
        // A menu that opens runs its own loop: it is closed again and remembered.
        bool opened = false;
        QTimer::singleShot(100, [&opened] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, bench.ui().Text4->mapToGlobal(at));
        QApplication::sendEvent(bench.ui().Text4, &menu);
        QTest::qWait(150);
        QVERIFY(!opened);
        testsupport::WaitForExchange(*bench.form);
        QCOMPARE(bench.takeMessages().size(), 1);
    }
};

QTEST_MAIN(ExchangeKeysTest)
#include "exchange_keys_test.moc"
