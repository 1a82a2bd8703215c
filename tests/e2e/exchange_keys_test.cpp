#include <QAction>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "protocol/settings.h"
#include "support/exchange_wait.h"
#include "ui/panels/profile_panel.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

void Show(WindowRig& rig) {
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    rig.form->activateWindow();
    rig.takeMessages();
}

QByteArray StoredFrom(const WindowRig& rig) {
    return QByteArray::fromStdString(protocol::StoredSettings(rig.form->settingsModel().values));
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
            WindowRig rig;
            rig.unit.setFault({sim::Fault::Mode::Delay, 200});
            Show(rig);
            const QList<QAction*> actions = {&rig.form->overlayAction(),
                                             &rig.form->profilePanel().openAction(),
                                             &rig.form->profilePanel().saveAction()};
            QList<std::shared_ptr<QSignalSpy>> triggered;
            for (QAction* action : actions) {
                triggered.append(std::make_shared<QSignalSpy>(action, &QAction::triggered));
            }
            const QSize size = rig.form->size();
            rig.ui().Text4->setFocus();
            rig.set("pulses_per_revolution", QStringLiteral("2500"));
            rig.button(Button::Save)->click();
            QVERIFY(rig.waitForReceived(step));

            // A dialog that opens runs its own loop: it is closed again, and its action's
            // trigger is what fails the test.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                }
            });
            closer.start(50);
            QTest::keySequence(rig.ui().Text4, keys);
            QVERIFY(rig.form->busy());
            testsupport::WaitForExchange(*rig.form);

            for (qsizetype i = 0; i < actions.size(); ++i) {
                QVERIFY2(triggered[i]->isEmpty(), qPrintable(actions[i]->text()));
            }
            QCOMPARE(rig.form->size(), size);
            QCOMPARE(rig.received().size(), std::size_t{5});
            QCOMPARE(rig.fileContent(QStringLiteral("cs.txt")), StoredFrom(rig));
            const QList<e2e::Message> messages = rig.takeMessages();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
        }
    }

    // The same keys after the exchange act as always, so the hold above is the exchange's.
    void shortcutsActWhenNoExchangeRuns() {
        WindowRig rig;
        Show(rig);
        QSignalSpy toggled(&rig.form->overlayAction(), &QAction::toggled);
        const int width = rig.form->width();
        QTest::keyClick(rig.ui().Text4, Qt::Key_F2);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(rig.form->width() != width);
    }

    void theContextMenuDoesNotOpenDuringAnExchange() {
        WindowRig rig;
        rig.unit.setFault({sim::Fault::Mode::Delay, 200});
        Show(rig);
        rig.button(Button::ReadCount)->click();
        QVERIFY(rig.form->busy());
        const QPoint at = rig.ui().Text4->rect().center();
        // A menu that opens runs its own loop: it is closed again and remembered.
        bool opened = false;
        QTimer::singleShot(100, [&opened] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, rig.ui().Text4->mapToGlobal(at));
        QApplication::sendEvent(rig.ui().Text4, &menu);
        QTest::qWait(150);
        QVERIFY(!opened);
        testsupport::WaitForExchange(*rig.form);
        QCOMPARE(rig.takeMessages().size(), 1);
    }
};

QTEST_MAIN(ExchangeKeysTest)
#include "exchange_keys_test.moc"
