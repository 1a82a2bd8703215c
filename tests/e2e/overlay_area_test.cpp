#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include "support/overlay_picture.h"
#include "ui/panels/overlay_panel.h"
#include "window_rig.h"

using e2e::WindowRig;
using testsupport::Button;

class OverlayAreaTest : public QObject {
    Q_OBJECT

  private slots:
    // While "保存设置" runs, the area tells each step as it begins, with the time left, under the
    // busy cursor and without a message box; the steps go when the write has ended.
    void writeShowsItsStepsInTheArea() {
        WindowRig rig;
        ui::OverlayPanel& area = rig.form->overlayPanel();
        struct Seen {
            QString text;
            bool busyCursor;
            qsizetype messages;
        };
        QList<Seen> seen;
        // After the window's own connection, so the area has taken the step.
        QObject::connect(&rig.form->unit(), &device::Unit::writeProgress, &area, [&] {
            const QCursor* cursor = QApplication::overrideCursor();
            seen.append({area.progressText(), cursor && cursor->shape() == Qt::BusyCursor,
                         rig.sink.messages.size()});
        });

        rig.press(Button::Save);

        const QStringList steps = {
            QStringLiteral("正在发送说明文字"), QStringLiteral("等待叠加器存储文字"),
            QStringLiteral("正在发送设置"), QStringLiteral("等待叠加器应答")};
        QCOMPARE(seen.size(), steps.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QVERIFY2(seen[i].text.startsWith(steps[i]), qPrintable(seen[i].text));
            QVERIFY2(seen[i].text.contains(QStringLiteral("秒")), qPrintable(seen[i].text));
            QVERIFY(seen[i].busyCursor);
            QCOMPARE(seen[i].messages, 0);
        }
        // Two pauses of 0.1 s and the acknowledgement's 0.55 s left at the first step; the
        // acknowledgement's alone at the last.
        const auto secondsLeft = [](const QString& text) {
            return QRegularExpression(QStringLiteral("(\\d+\\.\\d)"))
                .match(text)
                .captured(1)
                .toDouble();
        };
        QVERIFY2(secondsLeft(seen[0].text) >= 0.6 && secondsLeft(seen[0].text) <= 0.8,
                 qPrintable(seen[0].text));
        QVERIFY2(secondsLeft(seen[3].text) <= 0.6, qPrintable(seen[3].text));
        QCOMPARE(area.progressText(), QString());
        const QList<e2e::Message> messages = rig.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("设置成功"));
    }

    // The value in the picture is the count last read from the unit.
    void pictureShowsTheCountLastRead() {
        WindowRig rig;
        ui::OverlayPanel& area = rig.form->overlayPanel();
        QCOMPARE(area.picture(), testsupport::ExpectedOverlayPicture(rig.form->settingsModel(), 0));
        rig.unit.setCount(-123456);
        rig.press(Button::ReadCount);
        QCOMPARE(area.picture(),
                 testsupport::ExpectedOverlayPicture(rig.form->settingsModel(), -123456));
    }
};

QTEST_MAIN(OverlayAreaTest)
#include "overlay_area_test.moc"
