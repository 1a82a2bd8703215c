#include <QProcess>
#include <QTest>

#include "bench.h"
#include "support/first_run_bytes.h"
#include "ui/panels/profile_panel.h"

using e2e::Bench;

using testsupport::Button;

namespace {

// Every list at its last entry but the hidden range, the boxes away from their first-run values,
// a text of two lines in both scripts.
void SetEveryControl(Ui::Form1& ui) {
    for (QComboBox* list :
         {ui.Combo2, ui.Combo3, ui.Combo4, ui.Combo5, ui.Combo6, ui.Combo7, ui.Combo8, ui.Combo9,
          ui.Combo10, ui.Combo11, ui.Combo12, ui.Combo13, ui.Combo14, ui.Combo15}) {
        list->setCurrentIndex(list->count() - 1);
    }
    ui.Text4->setText(QStringLiteral("2048"));
    ui.Text2->setText(QStringLiteral("1570"));
    ui.Text3->setText(QStringLiteral("123456"));
    ui.RichTextBox1->setPlainText(QStringLiteral("Well 井 \"7\"\nDepth 深度"));
}

std::vector<std::string> SentSinceLastTime(Bench& bench) {
    std::vector<std::string> frames = testsupport::FramesWithoutClock(bench.received());
    bench.unit.clearReceived();
    return frames;
}

}  // namespace

class ProfileRoundTripTest : public QObject {
    Q_OBJECT

  private slots:
    // Window -> profile -> tn26ctl gives the unit what "保存设置" gives it, and opening the profile
    // in the window brings those bytes back.
    void aSavedProfileWritesTheWindowsOwnBytes() {
        Bench bench;
        SetEveryControl(bench.ui());
        const QString profile = bench.path(QStringLiteral("site.json"));
        bench.form->profilePanel().Save(profile);
        bench.press(Button::Save);
        const std::vector<std::string> fromWindow = SentSinceLastTime(bench);
        QCOMPARE(fromWindow.size(), std::size_t{5});
        QVERIFY(fromWindow != testsupport::kFirstRunFrames);

        QProcess ctl;
        ctl.setWorkingDirectory(bench.dir.path());
        ctl.start(QStringLiteral(TN26CTL_PROGRAM),
                  {"--ports-file", bench.path(QStringLiteral("ports.txt")), "-p", "COM1", "write",
                   profile});
        QVERIFY(ctl.waitForFinished(20000));
        QVERIFY2(ctl.exitCode() == 0, ctl.readAllStandardError().constData());
        QCOMPARE(SentSinceLastTime(bench), fromWindow);

        for (QComboBox* list : bench.ui().Frame1->findChildren<QComboBox*>()) {
            list->setCurrentIndex(0);
        }
        bench.set("pulses_per_revolution", QStringLiteral("1"));
        bench.ui().RichTextBox1->setPlainText(QStringLiteral("other"));
        bench.form->profilePanel().Open(profile);
        bench.press(Button::Save);
        QCOMPARE(SentSinceLastTime(bench), fromWindow);
        for (const e2e::Message& message : bench.takeMessages()) {
            QCOMPARE(message.text, QStringLiteral("设置成功"));
        }
    }
};

QTEST_MAIN(ProfileRoundTripTest)
#include "profile_round_trip_test.moc"
