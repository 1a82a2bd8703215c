/*
 * Checks the window's fixed frame, the state its controls have before start-up, and the small
 * actions tied to clicks and to the range list. Most tests only create the window, since no port
 * is needed; those that send mouse events through a real window or depend on focus show it first
 * and wait until it is exposed. Web pages are caught by a URL handler that adds to a list shared
 * by the tests, so a test that fills the list has to leave it empty for a later one.
 */
#include <QDesktopServices>
#include <QFontMetrics>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include "protocol/codepage936.h"
#include "support/window_fixture.h"
#include "ui/panels/overlay_panel.h"
#include "ui/program/program_settings.h"

using Window = testsupport::WindowFixture;

class WindowControlsTest : public QObject {
    Q_OBJECT

  public slots:
    // QDesktopServices calls this by its name through the meta-object, so it has to stay a slot
    // taking a single QUrl, and renaming it means changing the strings passed to setUrlHandler.
    void openUrl(const QUrl& url) { opened << url; }

  private slots:
    void windowIsFixedWithCaptionAndMinimiseOnly() {
        Window w;
        w.create();
        // The overlay area makes the window wider than 512, so it is switched off before the size
        // is checked.
        w.form->overlayAction().setChecked(false);
        QCOMPARE(w.form->windowTitle(),
                 QStringLiteral("TN26增量旋转编码器测深(距、长) - 视频字符叠加器 V1.65"));
        QCOMPARE(w.form->minimumSize(), QSize(512, 422));
        QCOMPARE(w.form->maximumSize(), QSize(512, 422));
        QVERIFY(w.form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w.form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w.form->windowIcon().pixmap(48).isNull());
    }

    void designStateOfTheControls() {
        Window w;
        w.create();
        Ui::Form1& ui = w.ui();
        for (QWidget* hidden :
             QList<QWidget*>{ui.Text1, ui.Combo16, ui.Label23, ui.Command7, ui.Label21}) {
            // isHidden() is true only for a widget hidden explicitly. isVisible() would be false
            // for every control here, because the window itself is not shown.
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        }
        QVERIFY(!ui.Command1->isHidden() && ui.Command1->isEnabled());
        // These controls are not hidden but lie beyond the right edge of the window, which is 512
        // wide without its overlay area.
        QVERIFY(ui.Command1->x() >= 512 && ui.Text7->x() >= 512);
        QVERIFY(!ui.Combo1->isEnabled() && !ui.Combo22->isEnabled());
        QCOMPARE(ui.Text1->text(), QStringLiteral("ff"));
        QCOMPARE(ui.Combo22->count(), 11);
        QCOMPARE(ui.Combo22->itemText(10), QStringLiteral("230400"));
        QCOMPARE(ui.Combo5->count(), 64);
        QCOMPARE(ui.Combo13->itemText(23), QStringLiteral("24"));
        // These are the entries the list is designed with; start-up replaces them with the ports
        // it finds.
        QCOMPARE(ui.Combo1->itemText(0), QStringLiteral("关闭"));
        QCOMPARE(ui.Combo1->itemText(12), QStringLiteral("COM12"));
        QCOMPARE(ui.Combo15->geometry(), QRect(237, 128, 64, 20));
        QCOMPARE(ui.Frame1->geometry(), QRect(16, 160, 481, 249));
        QCOMPARE(ui.Label5->buddy(), ui.Text4);
        QCOMPARE(ui.Text2->accessibleName(), QStringLiteral("同步转动轮周长"));
    }

    void chineseRendersInTheSongTiLabels() {
        Window w;
        w.create();
        Ui::Form1& ui = w.ui();
        QCOMPARE(ui.Label22->font().family(), QStringLiteral("宋体"));
        QCOMPARE(ui.Label22->font().pointSize(), 12);
        for (QWidget* widget : QList<QWidget*>{ui.Label3, ui.Label22, ui.RichTextBox1}) {
            // family() gives the name that was asked for even if another font stands in for it, so
            // the glyph itself is looked up as well.
            QVERIFY2(QFontMetrics(widget->font()).inFont(QChar(u'串')),
                     qPrintable(widget->objectName()));
        }
    }

    void signToggleMovesFocusToThePreset() {
        Window w;
        w.create();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        Ui::Form1& ui = w.ui();
        QTest::mouseClick(ui.Text6, Qt::LeftButton);
        QCOMPARE(ui.Text6->text(), QStringLiteral("-"));
        // focusWidget() gives the child that last received setFocus() within the window, so the
        // check does not depend on the window being active on the desktop.
        QCOMPARE(w.form->focusWidget(), ui.Text5);
        // Focus is taken away first, so that the second click has to move it again.
        ui.Text2->setFocus();
        QTest::mouseClick(ui.Text6, Qt::LeftButton);
        QCOMPARE(ui.Text6->text(), QStringLiteral("+"));
        QCOMPARE(w.form->focusWidget(), ui.Text5);
        // A text that is neither sign becomes "+", just as "-" does.
        ui.Text6->setText(QStringLiteral("x"));
        QTest::mouseClick(ui.Text6, Qt::LeftButton);
        QCOMPARE(ui.Text6->text(), QStringLiteral("+"));
    }

    // A double-click is one click: the sign toggles once, the page opens once. The double-click
    // goes through the window as the platform delivers it (press, release, press, release), so
    // that the widget sees what a user's gives: press, release, double-click, release.
    void aDoubleClickIsOneClick() {
        Window w;
        w.create();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        Ui::Form1& ui = w.ui();
        const auto doubleClick = [&w](QWidget* widget) {
            // The event is sent to the native window, so the middle of the widget has to be
            // converted to the window's coordinates.
            QTest::mouseDClick(w.form->windowHandle(), Qt::LeftButton, {},
                               widget->mapTo(w.form.get(), widget->rect().center()));
        };
        doubleClick(ui.Text6);
        // Two toggles would have brought back "+", so "-" shows that the sign changed once.
        QCOMPARE(ui.Text6->text(), QStringLiteral("-"));
        QTest::mouseClick(ui.Text6, Qt::LeftButton);
        QCOMPARE(ui.Text6->text(), QStringLiteral("+"));

        // While the handler is set, https pages reach openUrl instead of the user's browser. It is
        // removed straight after the click, so that it does not outlast its use.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        doubleClick(ui.Label18);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(opened, QList<QUrl>{QUrl(ui::kMakerWebPage)});
        // The list belongs to the test object and lives on into the next test;
        // explanatoryTextLabelOpensTheMakersPage expects to find exactly one page in it.
        opened.clear();
    }

    // Signals raised while the window is torn down, after its own members are gone and before its
    // child widgets are, reach no handler.
    void noHandlerRunsWhileTheWindowIsTornDown() {
        Window w;
        w.create();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        Ui::Form1& ui = w.ui();
        ui.Text3->clear();  // the alarm action would say so, without touching the port
        // The widgets are fetched now because w.ui() can no longer be used once the window's own
        // members are gone.
        QPushButton* alarm = ui.Command6;
        QLineEdit* sign = ui.Text6;
        QComboBox* range = ui.Combo16;
        QLabel* unitLabel = ui.Label22;
        // The first child to be deleted, while every other child still exists.
        auto* first = new QWidget(w.form.get());
        // Children are deleted in the order of the parent's list, and lower() moves this one to
        // the front of it.
        first->lower();
        QString signAfter;
        QString unitAfter;
        // No receiver is given, so this connection does not depend on the window and still runs
        // during its destruction. The three actions would normally show a message, change the sign
        // to "-" and change the unit to cm.
        QObject::connect(first, &QObject::destroyed, [&] {
            alarm->click();
            QTest::mouseClick(sign, Qt::LeftButton);
            range->setCurrentIndex(1);
            // The texts are copied here because the widgets no longer exist when reset() returns.
            signAfter = sign->text();
            unitAfter = unitLabel->text();
        });
        // Messages collected so far are dropped, so that the check after reset() sees only those
        // from the teardown.
        w.takeMessages();

        w.form.reset();

        QVERIFY(w.takeMessages().isEmpty());
        QCOMPARE(signAfter, QStringLiteral("+"));
        QCOMPARE(unitAfter, QStringLiteral("mm"));
    }

    void rangeSelectsTheUnitLabels() {
        Window w;
        w.create();
        Ui::Form1& ui = w.ui();
        // The second range comes first, so that going back to 0 below is a real change; setting
        // the current position again would raise no signal.
        ui.Combo16->setCurrentIndex(1);
        for (QLabel* unit : {ui.Label22, ui.Label20, ui.Label6}) {
            QCOMPARE(unit->text(), QStringLiteral("cm"));
        }
        ui.Combo16->setCurrentIndex(0);
        for (QLabel* unit : {ui.Label22, ui.Label20, ui.Label6}) {
            QCOMPARE(unit->text(), QStringLiteral("mm"));
        }
    }

    void explanatoryTextLabelOpensTheMakersPage() {
        Window w;
        w.create();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        QTest::mouseClick(w.ui().Label18, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(opened, QList<QUrl>{QUrl(ui::kMakerWebPage)});
        QCOMPARE(opened[0].scheme(), QStringLiteral("https"));
        QVERIFY(w.takeMessages().isEmpty());
    }

    // TN26_WINDOW_PICTURE names a PNG file to receive a picture of the started window.
    void pictureOfTheStartedWindow() {
        Window w;
        w.addPort(1);
        w.addPort(3);
        w.writeFile("Com.TXT", "\"COM1\"\r\n");
        // The text is stored in code page 936 with CR LF between its lines, the form in which
        // start-up reads it.
        w.writeFile("end.txt", QByteArray::fromStdString(
                                   protocol::ToCodePage936(u"井下 120 米处\r\n管道检测")));
        w.start();
        w.form->overlayAction().setChecked(false);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        const QImage bare = w.form->grab().toImage();
        // grab() gives device pixels, so on a screen with a ratio of 2 the picture is 1024 by 844.
        QCOMPARE(bare.size(), QSize(512, 422) * bare.devicePixelRatio());
        // The picture shows the window as a user first meets it: with its overlay area.
        w.form->overlayAction().setChecked(true);
        // The window may become wider only after events have been handled, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(w.form->width() > 512);
        QVERIFY(!w.form->overlayPanel().picture().isNull());
        const QImage picture = w.form->grab().toImage();
        const QString path = qEnvironmentVariable("TN26_WINDOW_PICTURE");
        // Without the variable no file is written, and the test still checks the window's size and
        // the overlay picture.
        if (!path.isEmpty()) {
            QVERIFY(picture.save(path));
        }
    }

  private:
    // Pages caught by openUrl, in the order they were opened; QTest runs all tests on one object,
    // so entries stay until they are cleared.
    QList<QUrl> opened;
};

QTEST_MAIN(WindowControlsTest)
#include "window_controls_test.moc"
