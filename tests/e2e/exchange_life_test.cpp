#include <QMimeData>
#include <QTest>

#include "bench.h"
#include "protocol/settings.h"
#include "support/exchange_wait.h"

using e2e::Bench;

using testsupport::Button;

namespace {

QByteArray Stored(const Bench& bench) {
    return bench.fileContent(QStringLiteral("cs.txt"));
}

QByteArray StoredFrom(const Bench& bench) {
    return QByteArray::fromStdString(protocol::StoredSettings(bench.form->settingsModel().values));
}

// Shows the window, so that a close can be seen to take effect.
void Show(Bench& bench) {
    bench.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(bench.form.get()));
    bench.takeMessages();
}

bool WaitUntilClosed(Bench& bench) {
    return QTest::qWaitFor([&] { return !bench.form->isVisible(); }, 10000);
}

// Drags a text onto the editor as the desktop would.
void DropText(QWidget* target, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

// What runs meanwhile waits for a running exchange: the start-up tick, a close, a drop.
class ExchangeLifeTest : public QObject {
    Q_OBJECT

  private slots:
    // The tick restores "cs.txt" only once the write has ended, so that the window shows what
    // the unit and the file now hold, not the settings stored before.
    void theStartupTickWaitsForARunningWrite() {
        Bench bench;
        bench.set("pulses_per_revolution", QStringLiteral("2000"));
        bench.press(Button::Save);

        bench.form.reset();
        ui::Form1Options options;
        options.startupDelay = Bench::kSettlePause;
        options.settlePause = Bench::kSettlePause;
        bench.form =
            std::make_unique<ui::Form1>(bench.dir.path(), bench.sink, bench.clock, options);
        QVERIFY(testsupport::LoadWindow(*bench.form));
        bench.set("pulses_per_revolution", QStringLiteral("500"));
        bench.takeMessages();
        bench.button(Button::Save)->click();
        QTest::qWait(static_cast<int>(Bench::kSettlePause.count() * 3 / 2));
        QVERIFY(!bench.form->startupDone());
        testsupport::WaitForExchange(*bench.form);
        QVERIFY(QTest::qWaitFor([&] { return bench.form->startupDone(); }, 2000));

        QCOMPARE(bench.takeMessages().size(), 1);
        QCOMPARE(bench.text("pulses_per_revolution"), QStringLiteral("500"));
        QCOMPARE(int{bench.unit.state().settings.pulses}, 500);
        QCOMPARE(Stored(bench), StoredFrom(bench));
    }

    // A close during any step of a write lets it end: the unit gets all of it, "cs.txt" is
    // stored and the outcome shown, and then the window closes.
    void aCloseDuringEachStepOfAWriteWaitsForItsEnd() {
        // Frames received before the close: none (opening), the prelude (first pause), prelude
        // and text (second pause), everything (the acknowledgement's wait).
        for (const std::size_t received : {0, 1, 3, 5}) {
            Bench bench;
            bench.unit.setFault({sim::Fault::Mode::Delay, 200});
            Show(bench);
            bench.set("pulses_per_revolution", QStringLiteral("2500"));
            bench.button(Button::Save)->click();
            QVERIFY(bench.waitForReceived(received));
            QVERIFY(!bench.form->close());
            QVERIFY(WaitUntilClosed(bench));

            QCOMPARE(bench.received().size(), std::size_t{5});
            QCOMPARE(int{bench.unit.state().settings.pulses}, 2500);
            QCOMPARE(Stored(bench), StoredFrom(bench));
            const QList<e2e::Message> messages = bench.takeMessages();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
        }
    }

    // The outcome is told while the port is still open; the port is closed after it.
    void theOutcomeIsShownBeforeThePortCloses() {
        Bench bench;
        for (QAbstractButton* button :
             {bench.button(Button::Save), bench.button(Button::Clear),
              bench.button(Button::ReadCount), bench.button(Button::Preset)}) {
            bool openWhileShown = false;
            bench.sink.onShow = [&] { openWhileShown = bench.portOpen(); };
            bench.press(button);
            QVERIFY2(openWhileShown, qPrintable(button->objectName()));
            QVERIFY(!bench.portOpen());
            QCOMPARE(bench.takeMessages().size(), 1);
        }
    }

    // A text dropped onto the editor during an exchange is held off like typing.
    void aDropOntoTheEditorIsHeldDuringAnExchange() {
        Bench bench;
        Show(bench);
        QWidget* editor = bench.ui().RichTextBox1->viewport();
        const QString before = bench.ui().RichTextBox1->toPlainText();
        bench.button(Button::ReadCount)->click();
        QVERIFY(bench.form->busy());
        DropText(editor, QStringLiteral("dropped"));
        testsupport::WaitForExchange(*bench.form);
        QCOMPARE(bench.ui().RichTextBox1->toPlainText(), before);

        DropText(editor, QStringLiteral("dropped"));
        QVERIFY(bench.ui().RichTextBox1->toPlainText().contains(QStringLiteral("dropped")));
    }
};

QTEST_MAIN(ExchangeLifeTest)
#include "exchange_life_test.moc"
