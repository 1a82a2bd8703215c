#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QMap>
#include <QSettings>
#include <QTest>
#include <csignal>

#include "protocol/stored_text.h"
#include "storage/regular_file.h"
#include "support/exchange_wait.h"
#include "support/locked_folder.h"
#include "ui/controls/list_selection.h"
#include "ui/panels/text_panel.h"
#include "window_rig.h"

using e2e::WindowRig;

using testsupport::Button;

namespace {

enum class Refusal { ReadOnlyFiles, WritesCutShort };

// Stored files are written in full or not at all. Writing is refused either by files made
// read-only, or by a file-size limit that cuts every write short after a few bytes. The size limit
// holds for any user, but it also stops the port's lock file, so the port must be open before it
// applies.
class RefusedWrites {
  public:
    RefusedWrites(Refusal refusal, const QString& dir) : refusal_(refusal), dir_(dir) {
        if (refusal_ == Refusal::WritesCutShort) {
            ::getrlimit(RLIMIT_FSIZE, &previous_);
            previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit cut = previous_;
            cut.rlim_cur = 3;
            active_ = ::setrlimit(RLIMIT_FSIZE, &cut) == 0;
            return;
        }
        active_ = true;
        for (const QString& file : StoredFiles()) {
            active_ = ::chmod(QFile::encodeName(file).constData(), 0444) == 0 && active_;
        }
    }
    ~RefusedWrites() { lift(); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    bool active() const { return active_; }
    void lift() {
        if (refusal_ == Refusal::ReadOnlyFiles) {
            for (const QString& file : StoredFiles()) {
                ::chmod(QFile::encodeName(file).constData(), 0644);
            }
        } else if (previousHandler_ != SIG_ERR) {
            ::setrlimit(RLIMIT_FSIZE, &previous_);
            std::signal(SIGXFSZ, previousHandler_);
            previousHandler_ = SIG_ERR;
        }
    }

  private:
    QStringList StoredFiles() const {
        QStringList files;
        const QDir dir(dir_);
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name != QStringLiteral("ttyTN26")) {
                files.append(dir.filePath(name));
            }
        }
        return files;
    }

    Refusal refusal_;
    QString dir_;
    bool active_ = false;
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_ERR;
};

const QByteArray kStoredSettings = "0C0303E803E8042007000101010F01010F3E5800";  // 1000 pulses

QByteArray StoredText(const QString& text) {
    return QByteArray::fromStdString(protocol::EncodeStoredText(text.toStdU16String()));
}

QMap<QString, QByteArray> Files(const WindowRig& rig) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(rig.dir.path()).entryList(QDir::Files)) {
        if (name != QStringLiteral("ttyTN26")) {
            files.insert(name, rig.fileContent(name));
        }
    }
    return files;
}

// A new start of the program in the rig's directory, as after closing the window.
void Restart(WindowRig& rig) {
    rig.form.reset();
    ui::Form1Options options;
    options.startupDelay = std::chrono::milliseconds(1);
    options.settlePause = WindowRig::kSettlePause;
    options.preferencesFile = rig.preferencesDir.filePath(QStringLiteral("preferences.ini"));
    rig.form = std::make_unique<ui::Form1>(rig.dir.path(), rig.sink, rig.clock, options);
    QVERIFY(testsupport::LoadWindow(*rig.form));
    QVERIFY(QTest::qWaitFor([&] { return rig.form->startupDone(); }, 2000));
}

void ExpectOnlyMessage(WindowRig& rig, const QString& text) {
    const QList<e2e::Message> messages = rig.takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, text);
}

void AddRefusals() {
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("read-only files") << Refusal::ReadOnlyFiles;
    QTest::newRow("writes cut short") << Refusal::WritesCutShort;
}

// The failure of a store names its file.
void ExpectStoreFailure(const e2e::Message& message, const WindowRig& rig, const QString& name) {
    QCOMPARE(message.title, QStringLiteral("错误"));
    QVERIFY2(message.text.contains(rig.path(name)), qPrintable(message.text));
}

}  // namespace

class StorageTest : public QObject {
    Q_OBJECT

  private slots:
    void actionsThatStoreGoOnAndKeepTheStoredFiles_data() { AddRefusals(); }
    void actionsThatStoreGoOnAndKeepTheStoredFiles() {
        QFETCH(Refusal, refusal);
        WindowRig rig;
        // A write-all stopped by a box check leaves the port open, so that no action below needs
        // to open it.
        rig.box("pulses_per_revolution").clear();
        rig.press(Button::Save);
        QVERIFY(rig.portOpen());
        rig.writeFile(QStringLiteral("cs.txt"), kStoredSettings);
        rig.writeFile(QStringLiteral("end.txt"), StoredText(QStringLiteral("旧的说明")));
        rig.writeFile(QStringLiteral("Com.TXT"), "\"COM1\",kept\r\n");
        const QMap<QString, QByteArray> before = Files(rig);
        QCOMPARE(before.value(QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
        rig.form->textPanel().setText(QStringLiteral("新的说明"));
        rig.set("pulses_per_revolution", QStringLiteral("2000"));
        rig.takeMessages();

        RefusedWrites refused(refusal, rig.dir.path());
        QVERIFY(refused.active());

        // Write all: the text and the settings cannot be stored, which is said; the unit gets them.
        rig.press(Button::Save);
        const QList<e2e::Message> written = rig.takeMessages();
        QCOMPARE(written.size(), 3);
        ExpectStoreFailure(written[0], rig, QStringLiteral("end.txt"));
        ExpectStoreFailure(written[1], rig, QStringLiteral("cs.txt"));
        QCOMPARE(written[2].text, QStringLiteral("设置成功"));
        QCOMPARE(int{rig.unit.state().settings.pulses}, 2000);
        QVERIFY(!rig.portOpen());

        // Port choice.
        ui::SelectListEntry(*rig.ui().Combo1, 0);
        const QList<e2e::Message> chosen = rig.takeMessages();
        QCOMPARE(chosen.size(), 1);
        ExpectStoreFailure(chosen[0], rig, QStringLiteral("Com.TXT"));

        refused.lift();
        QCOMPARE(Files(rig), before);
        rig.press(Button::Clear);
        ExpectOnlyMessage(rig, QStringLiteral("清零成功"));

        Restart(rig);
        QCOMPARE(rig.form->textPanel().text(), QStringLiteral("旧的说明"));
        QCOMPARE(rig.text("pulses_per_revolution"), QStringLiteral("1000"));
        QCOMPARE(rig.ui().Combo1->currentText(), QStringLiteral("COM1"));
        QCOMPARE(rig.ui().Combo22->currentIndex(), 5);
        QVERIFY(rig.takeMessages().isEmpty());
    }

    // A folder locked against new files, its files left writable: every file is written in
    // place, and nothing is reported.
    void aLockedFolderWithWritableFilesStoresEverything() {
        WindowRig rig;
        rig.writeFile(QStringLiteral("cs.txt"), kStoredSettings);
        rig.writeFile(QStringLiteral("end.txt"), StoredText(QStringLiteral("旧的说明")));
        rig.writeFile(QStringLiteral("btl.dat"), "\"3\"\r\n");
        rig.writeFile(QStringLiteral("Com.TXT"), "\"COM1\",kept\r\n");
        testsupport::LockedFolder folder(rig.dir.path());
        if (!folder.locked()) {
            QSKIP("the program directory cannot be locked for this user");
        }

        Restart(rig);
        QVERIFY(rig.takeMessages().isEmpty());
        QCOMPARE(rig.fileContent(QStringLiteral("btl.dat")), QByteArray("\"3\"\r\n"));
        ui::SelectListEntry(*rig.ui().Combo22, 5);
        ui::SelectListEntry(*rig.ui().Combo1, 0);
        rig.form->textPanel().setText(QStringLiteral("新的说明"));
        rig.set("pulses_per_revolution", QStringLiteral("2000"));
        rig.press(Button::Save);
        ExpectOnlyMessage(rig, QStringLiteral("设置成功"));

        folder.unlock();
        QCOMPARE(rig.fileContent(QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
        QCOMPARE(rig.fileContent(QStringLiteral("Com.TXT")), QByteArray("\"COM1\"\r\n"));
        QCOMPARE(rig.fileContent(QStringLiteral("end.txt")),
                 StoredText(QStringLiteral("新的说明")));
        QCOMPARE(
            rig.fileContent(QStringLiteral("cs.txt")),
            QByteArray::fromStdString(protocol::StoredSettings(rig.form->settingsModel().values)));
        Restart(rig);
        QCOMPARE(rig.form->textPanel().text(), QStringLiteral("新的说明"));
        QCOMPARE(rig.text("pulses_per_revolution"), QStringLiteral("2000"));
        QVERIFY(rig.takeMessages().isEmpty());
    }

    // A file that cannot be created is reported by its name at start-up; the start goes on.
    void aStartWithoutBaudFileInALockedFolderGoesOn() {
        WindowRig rig;
        QVERIFY(QFile::remove(rig.path(QStringLiteral("btl.dat"))));
        const QMap<QString, QByteArray> before = Files(rig);
        rig.takeMessages();

        testsupport::LockedFolder folder(rig.dir.path());
        if (!folder.locked()) {
            QSKIP("the program directory cannot be locked for this user");
        }
        Restart(rig);
        // Once for creating the file, once for writing it again when the baud list is set.
        const QList<e2e::Message> messages = rig.takeMessages();
        QVERIFY(!messages.isEmpty());
        for (const e2e::Message& message : messages) {
            ExpectStoreFailure(message, rig, QStringLiteral("btl.dat"));
        }
        QCOMPARE(rig.ui().Combo22->currentText(), QStringLiteral("9600"));
        rig.press(Button::Clear);
        ExpectOnlyMessage(rig, QStringLiteral("清零成功"));

        folder.unlock();
        QCOMPARE(Files(rig), before);
    }

    // A program stopped in the middle of storing (here killed by the file-size limit while the
    // temporary file is being written) leaves the previous file whole, and the next start reads it.
    void aWriteStoppedBeforeTheRenameLeavesThePreviousFile() {
        WindowRig rig;
        rig.writeFile(QStringLiteral("cs.txt"), kStoredSettings);
        const QString path = rig.path(QStringLiteral("cs.txt"));

        const pid_t child = ::fork();
        if (child == 0) {
            rlimit cut{};
            ::getrlimit(RLIMIT_FSIZE, &cut);
            cut.rlim_cur = 3;
            ::setrlimit(RLIMIT_FSIZE, &cut);
            std::signal(SIGXFSZ, SIG_DFL);
            storage::ReplaceRegularFile(path, "0C0303E807D0042007000101010F01010F3E5800");
            ::_exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGXFSZ);

        QCOMPARE(rig.fileContent(QStringLiteral("cs.txt")), kStoredSettings);

        Restart(rig);
        QCOMPARE(rig.text("pulses_per_revolution"), QStringLiteral("1000"));
        rig.press(Button::Save);
        ExpectOnlyMessage(rig, QStringLiteral("设置成功"));
        QCOMPARE(
            rig.fileContent(QStringLiteral("cs.txt")),
            QByteArray::fromStdString(protocol::StoredSettings(rig.form->settingsModel().values)));
    }
    // "cs.txt" holds no place for the text: the window keeps it, so that after a restart the lists
    // show where the unit has the text and the next save leaves it there.
    void theTextsPlaceOutlivesARestartAndTheNextSave() {
        WindowRig rig;
        Restart(rig);
        QCOMPARE(rig.ui().Combo9->currentIndex(), 0);
        QCOMPARE(rig.ui().Combo3->currentIndex(), 0);
        ui::SelectListEntry(*rig.ui().Combo9, 4);
        ui::SelectListEntry(*rig.ui().Combo3, 6);
        rig.press(Button::Save);
        ExpectOnlyMessage(rig, QStringLiteral("设置成功"));
        QCOMPARE(rig.unit.state().textRow, 5);
        QCOMPARE(rig.unit.state().textColumn, 7);

        Restart(rig);
        QCOMPARE(rig.ui().Combo9->currentIndex(), 4);
        QCOMPARE(rig.ui().Combo3->currentIndex(), 6);
        QCOMPARE(int{rig.form->settingsModel().textRow}, 5);
        QCOMPARE(int{rig.form->settingsModel().textColumn}, 7);
        rig.press(Button::Save);
        ExpectOnlyMessage(rig, QStringLiteral("设置成功"));
        QCOMPARE(rig.unit.state().textRow, 5);
        QCOMPARE(rig.unit.state().textColumn, 7);

        // A place no list holds leaves the lists at their defaults.
        QSettings preferences(rig.preferencesDir.filePath(QStringLiteral("preferences.ini")),
                              QSettings::IniFormat);
        preferences.setValue(QStringLiteral("text/row"), 13);
        preferences.setValue(QStringLiteral("text/column"), QStringLiteral("x"));
        preferences.sync();
        Restart(rig);
        QCOMPARE(rig.ui().Combo9->currentIndex(), 0);
        QCOMPARE(rig.ui().Combo3->currentIndex(), 0);
    }
};

QTEST_MAIN(StorageTest)
#include "storage_test.moc"
