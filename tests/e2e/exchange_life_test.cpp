#include <QMimeData>
#include <QTest>

#include "protocol/settings.h"
#include "support/exchange_wait.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

QByteArray Stored(const WindowRig& rig) {
    return rig.fileContent(QStringLiteral("cs.txt"));
}

QByteArray StoredFrom(const WindowRig& rig) {
    return QByteArray::fromStdString(protocol::StoredSettings(rig.form->settingsModel().values));
}

// Shows the window, so that a close can be seen to take effect.
void Show(WindowRig& rig) {
    rig.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.form.get()));
    rig.takeMessages();
}

bool WaitUntilClosed(WindowRig& rig) {
    return QTest::qWaitFor([&] { return !rig.form->isVisible(); }, 10000);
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
        WindowRig rig;
        rig.set("pulses_per_revolution", QStringLiteral("2000"));
        rig.press(Button::Save);

        rig.form.reset();
        ui::Form1Options options;
        options.startupDelay = WindowRig::kSettlePause;
        options.settlePause = WindowRig::kSettlePause;
        rig.form = std::make_unique<ui::Form1>(rig.dir.path(), rig.sink, rig.clock, options);
        QVERIFY(testsupport::LoadWindow(*rig.form));
        rig.set("pulses_per_revolution", QStringLiteral("500"));
        rig.takeMessages();
        rig.button(Button::Save)->click();
        QTest::qWait(static_cast<int>(WindowRig::kSettlePause.count() * 3 / 2));
        QVERIFY(!rig.form->startupDone());
        testsupport::WaitForExchange(*rig.form);
        QVERIFY(QTest::qWaitFor([&] { return rig.form->startupDone(); }, 2000));

        QCOMPARE(rig.takeMessages().size(), 1);
        QCOMPARE(rig.text("pulses_per_revolution"), QStringLiteral("500"));
        QCOMPARE(int{rig.unit.state().settings.pulses}, 500);
        QCOMPARE(Stored(rig), StoredFrom(rig));
    }

    // A close during any step of a write lets it end: the unit gets all of it, "cs.txt" is
    // stored and the outcome shown, and then the window closes.
    void aCloseDuringEachStepOfAWriteWaitsForItsEnd() {
        // Frames received before the close: none (opening), the prelude (first pause), prelude
        // and text (second pause), everything (the acknowledgement's wait).
        for (const std::size_t received : {0, 1, 3, 5}) {
            WindowRig rig;
            rig.unit.setFault({sim::Fault::Mode::Delay, 200});
            Show(rig);
            rig.set("pulses_per_revolution", QStringLiteral("2500"));
            rig.button(Button::Save)->click();
            QVERIFY(rig.waitForReceived(received));
            QVERIFY(!rig.form->close());
            QVERIFY(WaitUntilClosed(rig));

            QCOMPARE(rig.received().size(), std::size_t{5});
            QCOMPARE(int{rig.unit.state().settings.pulses}, 2500);
            QCOMPARE(Stored(rig), StoredFrom(rig));
            const QList<e2e::Message> messages = rig.takeMessages();
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
        }
    }

    // The outcome is told while the port is still open; the port is closed after it.
    void theOutcomeIsShownBeforeThePortCloses() {
        WindowRig rig;
        for (QAbstractButton* button :
             {rig.button(Button::Save), rig.button(Button::Clear), rig.button(Button::ReadCount),
              rig.button(Button::Preset)}) {
            bool openWhileShown = false;
            rig.sink.onShow = [&] { openWhileShown = rig.portOpen(); };
            rig.press(button);
            QVERIFY2(openWhileShown, qPrintable(button->objectName()));
            QVERIFY(!rig.portOpen());
            QCOMPARE(rig.takeMessages().size(), 1);
        }
    }

    // A text dropped onto the editor during an exchange is held off like typing.
    void aDropOntoTheEditorIsHeldDuringAnExchange() {
        WindowRig rig;
        Show(rig);
        QWidget* editor = rig.ui().RichTextBox1->viewport();
        const QString before = rig.ui().RichTextBox1->toPlainText();
        rig.button(Button::ReadCount)->click();
        QVERIFY(rig.form->busy());
        DropText(editor, QStringLiteral("dropped"));
        testsupport::WaitForExchange(*rig.form);
        QCOMPARE(rig.ui().RichTextBox1->toPlainText(), before);

        DropText(editor, QStringLiteral("dropped"));
        QVERIFY(rig.ui().RichTextBox1->toPlainText().contains(QStringLiteral("dropped")));
    }
};

QTEST_MAIN(ExchangeLifeTest)
#include "exchange_life_test.moc"
