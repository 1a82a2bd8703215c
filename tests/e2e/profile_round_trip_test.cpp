/*
 * Checks that three routes to the unit send equal frames: the window's own save, tn26ctl writing a
 * profile that the window saved, and the window again after opening that profile. The frames of
 * the first save are the reference for the other two. They are read from the simulated unit's
 * record, which has to be emptied between writes, or the frames of one route would be counted with
 * those of the next.
 */
#include <QProcess>
#include <QTest>

#include "support/first_run_bytes.h"
#include "ui/panels/profile_panel.h"
#include "window_rig.h"

using e2e::WindowRig;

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

// Copies the frames before clearing the record, so a call returns just what arrived after the
// previous one.
std::vector<std::string> SentSinceLastTime(WindowRig& rig) {
    std::vector<std::string> frames = testsupport::FramesWithoutClock(rig.received());
    rig.unit.clearReceived();
    return frames;
}

}  // namespace

class ProfileRoundTripTest : public QObject {
    Q_OBJECT

  private slots:
    // Window -> profile -> tn26ctl gives the unit what "保存设置" gives it, and opening the profile
    // in the window brings those bytes back.
    void aSavedProfileWritesTheWindowsOwnBytes() {
        WindowRig rig;
        SetEveryControl(rig.ui());
        const QString profile = rig.path(QStringLiteral("site.json"));
        rig.form->profilePanel().Save(profile);
        rig.press(Button::Save);
        const std::vector<std::string> fromWindow = SentSinceLastTime(rig);
        QCOMPARE(fromWindow.size(), std::size_t{5});
        // If the controls still held first-run values, a profile that lost them could pass
        // unnoticed.
        QVERIFY(fromWindow != testsupport::kFirstRunFrames);

        QProcess ctl;
        ctl.setWorkingDirectory(rig.dir.path());
        ctl.start(QStringLiteral(TN26CTL_PROGRAM),
                  {"--ports-file", rig.path(QStringLiteral("ports.txt")), "-p", "COM1", "write",
                   profile});
        // Also false when the program could not be started, so the exit code is read only after a
        // real run.
        QVERIFY(ctl.waitForFinished(20000));
        QVERIFY2(ctl.exitCode() == 0, ctl.readAllStandardError().constData());
        QCOMPARE(SentSinceLastTime(rig), fromWindow);

        // Moves the lists, and below them the pulses and the text, off the saved values, so that
        // only opening the profile can bring these back.
        for (QComboBox* list : rig.ui().Frame1->findChildren<QComboBox*>()) {
            list->setCurrentIndex(0);
        }
        rig.set("pulses_per_revolution", QStringLiteral("1"));
        rig.ui().RichTextBox1->setPlainText(QStringLiteral("other"));
        rig.form->profilePanel().Open(profile);
        rig.press(Button::Save);
        QCOMPARE(SentSinceLastTime(rig), fromWindow);
        for (const e2e::Message& message : rig.takeMessages()) {
            QCOMPARE(message.text, QStringLiteral("设置成功"));
        }
    }
};

QTEST_MAIN(ProfileRoundTripTest)
#include "profile_round_trip_test.moc"
