// The window of the Windows build under Wine, on the offscreen platform: its ports are the
// system's own COM ports, one of which (TN26_COM_PORT, mapped by scripts/test-windows.sh) leads
// to the virtual unit of the Linux build; its stored files are written beside the program.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "protocol/settings.h"
#include "support/exchange_wait.h"
#include "support/window_doubles.h"
#include "ui/window/form1.h"
#include "ui_Form1.h"

namespace {

QByteArray Content(const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class WindowsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void writesTheSettingsThroughTheSystemsComPort() {
        const QString port = qEnvironmentVariable("TN26_COM_PORT");
        QVERIFY2(!port.isEmpty(), "TN26_COM_PORT names the COM port of the virtual unit");
        QTemporaryDir programDir;
        QTemporaryDir preferencesDir;
        QVERIFY(programDir.isValid() && preferencesDir.isValid());
        const QDir folder(programDir.path());
        {
            QFile chosen(folder.filePath(QStringLiteral("Com.TXT")));
            QVERIFY(chosen.open(QIODevice::WriteOnly));
            chosen.write("\"" + port.toLatin1() + "\"\r\n");
        }
        testsupport::RecordingSink messages;
        ui::Form1Options options;
        options.startupDelay = std::chrono::milliseconds(30);
        options.settlePause = std::chrono::milliseconds(50);
        options.preferencesFile = preferencesDir.filePath(QStringLiteral("preferences.ini"));
        ui::Form1 window(programDir.path(), messages, testsupport::FixedClock{}, options);

        QVERIFY(testsupport::LoadWindow(window));
        QVERIFY(QTest::qWaitFor([&] { return window.startupDone(); }, 10000));
        // No "ports.txt": the number is the system's own.
        QCOMPARE(window.ui().Combo1->currentText(), port);

        QSignalSpy ended(&window, &ui::Form1::exchangeEnded);
        window.ui().Command10->click();
        QVERIFY(ended.wait(20000));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().text, QStringLiteral("设置成功"));
        // The stored files beside the program, in their formats.
        QCOMPARE(Content(folder, QStringLiteral("Com.TXT")), "\"" + port.toLatin1() + "\"\r\n");
        QCOMPARE(Content(folder, QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
        QCOMPARE(
            Content(folder, QStringLiteral("cs.txt")),
            QByteArray::fromStdString(protocol::StoredSettings(window.settingsModel().values)));
    }
};

QTEST_MAIN(WindowsWindowTest)
#include "window_test.moc"
