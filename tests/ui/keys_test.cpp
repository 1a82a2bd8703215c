/*
 * Sends Escape and Enter to different widgets of the window and checks which button answers,
 * counting clicks with signal spies and reading the outcome from a virtual unit. Each test builds
 * its own UnitWindow, which starts the unit, points COM1 at it and only then starts and shows the
 * window. A key that leads to an exchange is followed by a wait, because the unit's state is
 * settled only once the exchange is over.
 */
#include <QSignalSpy>
#include <QTest>

#include "sim/virtual_unit.h"
#include "support/exchange_wait.h"
#include "support/window_fixture.h"

using Window = testsupport::WindowFixture;

namespace {

// The window with COM1 on the virtual unit, chosen and shown.
class UnitWindow {
  public:
    // The unit's link path comes from w.dir, so w must exist first. Members are built in the order
    // they are declared, so w has to stay above unit.
    UnitWindow() : unit(Options(w)) {
        if (!unit.start()) {
            qFatal("the virtual unit did not start");
        }
        w.devices.append({1, w.dir.filePath(QStringLiteral("unit")), {}});
        w.writeFile(QStringLiteral("Com.TXT"), "\"COM1\"\r\n");
        w.start();
        w.form->show();
        if (!QTest::qWaitForWindowExposed(w.form.get())) {
            qFatal("the window was not shown");
        }
        w.takeMessages();
    }

    static sim::VirtualUnit::Options Options(const Window& w) {
        sim::VirtualUnit::Options options;
        options.linkPath = w.dir.filePath(QStringLiteral("unit")).toStdString();
        return options;
    }

    Window w;
    sim::VirtualUnit unit;
};

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT

  private slots:
    void escapeSetsTheAlarmFromAnywhere() {
        UnitWindow rig;
        Ui::Form1& ui = rig.w.ui();
        QSignalSpy cancel(ui.Command6, &QPushButton::clicked);
        ui.Text3->setText(QStringLiteral("4321"));
        const QList<QWidget*> anywhere = {ui.Text2, ui.RichTextBox1, ui.Command5, ui.Combo13};
        for (QWidget* focus : anywhere) {
            QTest::keyClick(focus, Qt::Key_Escape);
            testsupport::WaitForExchange(*rig.w.form);
        }
        // Four widgets get one Escape each, hence four clicks, and the unit must hold the 4321
        // typed into Text3.
        QCOMPARE(cancel.count(), 4);
        QCOMPARE(rig.unit.state().alarm, 4321u);
    }

    void enterSavesUnlessTheFocusTakesEnterItself() {
        UnitWindow rig;
        Ui::Form1& ui = rig.w.ui();
        QSignalSpy save(ui.Command10, &QPushButton::clicked);
        QSignalSpy readBack(ui.Command5, &QPushButton::clicked);

        QTest::keyClick(ui.Text2, Qt::Key_Return);

        testsupport::WaitForExchange(*rig.w.form);
        QCOMPARE(save.count(), 1);
        QCOMPARE(rig.unit.state().settings.circumference, 1000);
        QTest::keyClick(ui.Combo12, Qt::Key_Enter);
        testsupport::WaitForExchange(*rig.w.form);
        QCOMPARE(save.count(), 2);

        ui.RichTextBox1->setPlainText(QStringLiteral("ab"));
        ui.RichTextBox1->moveCursor(QTextCursor::End);
        QTest::keyClick(ui.RichTextBox1, Qt::Key_Return);
        QCOMPARE(ui.RichTextBox1->toPlainText(), QStringLiteral("ab\n"));

        QTest::keyClick(ui.Command5, Qt::Key_Return);

        testsupport::WaitForExchange(*rig.w.form);
        QCOMPARE(readBack.count(), 1);
        // Still 2: neither the Return that broke the editor's line nor the one that pressed
        // Command5 reached Command10.
        QCOMPARE(save.count(), 2);
    }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
