#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "device/port_errors.h"
#include "link/comm_errors.h"
#include "link/port_monitor.h"
#include "support/exchange_wait.h"
#include "support/window_fixture.h"
#include "ui/messages/message_sink.h"
#include "ui/panels/port_panel.h"
#include "ui/program/language.h"
#include "ui/program/program_settings.h"

using Window = testsupport::WindowFixture;

using testsupport::Button;

namespace {

QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
    }
    return entries;
}

// The window on COM1 and COM3, in use COM3, its adapters played by the test.
struct FollowingWindow {
    FollowingWindow() {
        w.addPort(1);
        w.addPort(3);
        w.monitor = &monitor;
        w.start();
        w.ui().Combo1->setCurrentIndex(w.ui().Combo1->findText(QStringLiteral("COM3")));
        w.takeMessages();
    }
    seriallink::SystemPort portOf(int number) const {
        return {w.devices[number == 1 ? 0 : 1].devicePath, {}, {}};
    }

    Window w;
    seriallink::PortMonitor monitor;
};

}  // namespace

class AdaptersTest : public QObject {
    Q_OBJECT

  private slots:
    // A new adapter takes the lowest free number and its place in the list; one pulled out
    // goes. The port in use stays chosen, and nothing is said.
    void theListFollowsAdaptersBesideThePortInUse() {
        FollowingWindow f;
        QComboBox& list = *f.w.ui().Combo1;
        testsupport::Pty adapter;

        emit f.monitor.deviceAdded({adapter.slavePath(), QStringLiteral("USB serial"), {}});
        QCOMPARE(Entries(&list), (QStringList{"COM1", "COM2", "COM3"}));
        QVERIFY(list.itemData(1, Qt::ToolTipRole).toString().contains(adapter.slavePath()));
        QCOMPARE(list.currentText(), QStringLiteral("COM3"));

        emit f.monitor.deviceRemoved({adapter.slavePath(), {}, {}});
        QCOMPARE(Entries(&list), (QStringList{"COM1", "COM3"}));
        QCOMPARE(list.currentText(), QStringLiteral("COM3"));
        QCOMPARE(f.w.form->portPanel().portNumber(), 3);
        QVERIFY(f.w.takeMessages().isEmpty());
    }

    // The port in use pulled out: the list shows its name with no entry chosen, and the next
    // press says the port is missing and takes the first one, as for any missing port. Back
    // under its number, it is chosen again.
    void thePortInUseGoneIsToldAtTheNextPress() {
        FollowingWindow f;
        QComboBox& list = *f.w.ui().Combo1;

        emit f.monitor.deviceRemoved(f.portOf(3));
        QCOMPARE(Entries(&list), QStringList{"COM1"});
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(list.placeholderText(), QStringLiteral("COM3"));
        QCOMPARE(f.w.form->portPanel().portNumber(), 3);
        QVERIFY(f.w.takeMessages().isEmpty());

        emit f.monitor.deviceAdded(f.portOf(3));
        QCOMPARE(Entries(&list), (QStringList{"COM1", "COM3"}));
        QCOMPARE(list.currentText(), QStringLiteral("COM3"));

        emit f.monitor.deviceRemoved(f.portOf(3));
        f.w.button(Button::ReadBack)->click();
        testsupport::WaitForExchange(*f.w.form);
        const QList<testsupport::Message> messages = f.w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text,
                 ui::MessageWords(device::PortErrorMessage(seriallink::kNoSuchPort)));
        QCOMPARE(list.currentText(), QStringLiteral("COM1"));
        QCOMPARE(f.w.form->portPanel().portNumber(), 1);
    }

    // Devices there, none this user may open: the start-up message names them and says what to do,
    // as tn26ctl says it, in the window's language.
    void devicesRefusedToThisUserNameTheDialoutGroup_data() {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QString>("text");
        // %1 the device, %2 its owner, %3 its group: the advice tn26ctl gives, in each language.
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                 << QStringLiteral(
                                        "找到串口设备（%1），但当前用户没有权限打开：%1的权限是"
                                        "c---------，所有者%2，组%3；%2不能读写它");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringLiteral(
                                        "Serial devices were found (%1), but this user may not "
                                        "open them: %1 is c---------, owner %2, group %3; %2 may "
                                        "not read and write it");
    }
    void devicesRefusedToThisUserNameTheDialoutGroup() {
        QFETCH(QLocale, language);
        QFETCH(QString, text);
        if (::geteuid() == 0) {
            QSKIP("modes do not refuse root");
        }
        ui::UseLanguage(language);
        Window w;
        const QString refused = w.dir.filePath(QStringLiteral("ttyRefused"));
        QFile node(refused);
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(::chmod(QFile::encodeName(refused).constData(), 0) == 0);
        w.devices.append({1, refused, {}});
        w.addMissingPort(2);
        const bool loaded = w.load(1);
        const QString title = ui::MessageWords(ui::kProgramTitle);
        ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China));

        QVERIFY(!loaded);
        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, title);
        const QFileInfo info(refused);
        QCOMPARE(messages[0].text, text.arg(refused, info.owner(), info.group()));
    }
};

QTEST_MAIN(AdaptersTest)
#include "adapters_test.moc"
