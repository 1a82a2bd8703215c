#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QMap>
#include <QTest>
#include <csignal>

#include "bench.h"
#include "link/comm_errors.h"
#include "link/stored_file.h"
#include "protocol/stored_text.h"
#include "support/immutable_dir.h"
#include "ui/control_table.h"
#include "ui/editor_text.h"
#include "ui/list_selection.h"

using e2e::Bench;

namespace {

enum class Refusal { ReadOnlyDirectory, WritesCutShort };

// Stored files are written in full or not at all. Writing is refused either by a read-only
// program directory, or by a file-size limit that cuts every write short after a few bytes. Root
// writes into a directory whatever its mode, so the directory is then made immutable instead;
// the size limit holds for any user, but it also stops the port's lock file, so the port must be
// open before it applies.
class RefusedWrites {
  public:
    RefusedWrites(Refusal refusal, const QString& dir)
        : refusal_(refusal), dir_(QFile::encodeName(dir)) {
        if (refusal_ == Refusal::WritesCutShort) {
            ::getrlimit(RLIMIT_FSIZE, &previous_);
            previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit cut = previous_;
            cut.rlim_cur = 3;
            active_ = ::setrlimit(RLIMIT_FSIZE, &cut) == 0;
            return;
        }
        ::chmod(dir_.constData(), 0555);
        if (::access(dir_.constData(), W_OK) == 0) {
            immutable_ = SetImmutable(true);
        }
        active_ = ::access(dir_.constData(), W_OK) != 0 || immutable_;
    }
    ~RefusedWrites() { lift(); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    bool active() const { return active_; }
    void lift() {
        if (refusal_ == Refusal::ReadOnlyDirectory) {
            if (immutable_) {
                immutable_ = !SetImmutable(false);
            }
            ::chmod(dir_.constData(), 0700);
        } else if (previousHandler_ != SIG_ERR) {
            ::setrlimit(RLIMIT_FSIZE, &previous_);
            std::signal(SIGXFSZ, previousHandler_);
            previousHandler_ = SIG_ERR;
        }
    }

  private:
    bool SetImmutable(bool on) { return testsupport::SetImmutable(dir_, on); }

    Refusal refusal_;
    QByteArray dir_;
    bool active_ = false;
    bool immutable_ = false;
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_ERR;
};

const QByteArray kStoredSettings = "0C0303E803E8042007000101010F01010F3E5800";  // 1000 pulses

QByteArray StoredText(const QString& text) {
    return QByteArray::fromStdString(protocol::EncodeStoredText(text.toStdU16String()));
}

QMap<QString, QByteArray> Files(const Bench& bench) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(bench.dir.path()).entryList(QDir::Files)) {
        if (name != QStringLiteral("ttyTN26")) {
            files.insert(name, bench.fileContent(name));
        }
    }
    return files;
}

// A new start of the program in the bench's directory, as after closing the window.
void Restart(Bench& bench) {
    bench.window.reset();
    ui::Form1Options options;
    options.startupDelay = std::chrono::milliseconds(1);
    options.settlePause = Bench::kSettlePause;
    bench.window = std::make_unique<ui::Form1>(bench.dir.path(), bench.sink, bench.clock, options);
    QVERIFY(bench.window->Load());
    QVERIFY(QTest::qWaitFor([&] { return bench.window->startupDone(); }, 2000));
}

void ExpectOnlyMessage(Bench& bench, const QString& text) {
    const QList<e2e::Message> messages = bench.takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, text);
}

void AddRefusals() {
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("read-only directory") << Refusal::ReadOnlyDirectory;
    QTest::newRow("writes cut short") << Refusal::WritesCutShort;
}

}  // namespace

class StorageTest : public QObject {
    Q_OBJECT

  private slots:
    void actionsThatStoreGoOnAndKeepTheStoredFiles_data() { AddRefusals(); }
    void actionsThatStoreGoOnAndKeepTheStoredFiles() {
        QFETCH(Refusal, refusal);
        Bench bench;
        // A write-all stopped by a box check leaves the port open, so that no action below needs
        // to open it.
        bench.ui().Text4->clear();
        bench.press(bench.ui().Command10);
        QVERIFY(bench.portOpen());
        bench.writeFile(QStringLiteral("cs.txt"), kStoredSettings);
        bench.writeFile(QStringLiteral("end.txt"), StoredText(QStringLiteral("旧的说明")));
        bench.writeFile(QStringLiteral("Com.TXT"), "\"COM1\",kept\r\n");
        const QMap<QString, QByteArray> before = Files(bench);
        QCOMPARE(before.value(QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
        ui::SetEditorText(bench.ui(), QStringLiteral("新的说明"));
        bench.ui().Text4->setText(QStringLiteral("2000"));
        bench.takeMessages();
        const QString cannotWrite = seriallink::CommErrorMessage(seriallink::kFileWriteFailed);

        RefusedWrites refused(refusal, bench.dir.path());
        if (!refused.active()) {
            QSKIP("the program directory stays writable for this user");
        }

        // Write all: the text and the settings cannot be stored, the unit gets them anyway.
        bench.press(bench.ui().Command10);
        ExpectOnlyMessage(bench, QStringLiteral("设置成功"));
        QCOMPARE(int{bench.unit.state().settings.pulses}, 2000);
        QVERIFY(!bench.portOpen());

        // Port choice.
        ui::SelectListEntry(*bench.ui().Combo1, 0);
        ExpectOnlyMessage(bench, cannotWrite);

        refused.lift();
        QCOMPARE(Files(bench), before);
        bench.press(bench.ui().Command3);
        ExpectOnlyMessage(bench, QStringLiteral("清零成功"));

        Restart(bench);
        QCOMPARE(ui::EditorText(bench.ui()), QStringLiteral("旧的说明"));
        QCOMPARE(bench.ui().Text4->text(), QStringLiteral("1000"));
        QCOMPARE(bench.ui().Combo1->currentText(), QStringLiteral("COM1"));
        QCOMPARE(bench.ui().Combo22->currentIndex(), 5);
        QVERIFY(bench.takeMessages().isEmpty());
    }

    // Start-up opens ports, so only the read-only directory applies here.
    void aStartWithoutBaudFileGoesOn() {
        Bench bench;
        QVERIFY(QFile::remove(bench.path(QStringLiteral("btl.dat"))));
        const QMap<QString, QByteArray> before = Files(bench);
        bench.takeMessages();

        RefusedWrites refused(Refusal::ReadOnlyDirectory, bench.dir.path());
        if (!refused.active()) {
            QSKIP("the program directory stays writable for this user");
        }
        Restart(bench);
        // Once for creating the file, once for writing it again when the baud list is set.
        const QList<e2e::Message> messages = bench.takeMessages();
        QVERIFY(!messages.isEmpty());
        for (const e2e::Message& message : messages) {
            QCOMPARE(message.text, seriallink::CommErrorMessage(seriallink::kFileWriteFailed));
        }
        QCOMPARE(bench.ui().Combo22->currentText(), QStringLiteral("9600"));
        bench.press(bench.ui().Command3);
        ExpectOnlyMessage(bench, QStringLiteral("清零成功"));

        refused.lift();
        QCOMPARE(Files(bench), before);
    }

    // A program stopped in the middle of storing (here killed by the file-size limit while the
    // temporary file is being written) leaves the previous file whole, and the next start reads it.
    void aWriteStoppedBeforeTheRenameLeavesThePreviousFile() {
        Bench bench;
        bench.writeFile(QStringLiteral("cs.txt"), kStoredSettings);
        const QString path = bench.path(QStringLiteral("cs.txt"));

        const pid_t child = ::fork();
        if (child == 0) {
            rlimit cut{};
            ::getrlimit(RLIMIT_FSIZE, &cut);
            cut.rlim_cur = 3;
            ::setrlimit(RLIMIT_FSIZE, &cut);
            std::signal(SIGXFSZ, SIG_DFL);
            seriallink::ReplaceStoredFile(path, "0C0303E807D0042007000101010F01010F3E5800");
            ::_exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGXFSZ);

        QCOMPARE(bench.fileContent(QStringLiteral("cs.txt")), kStoredSettings);

        Restart(bench);
        QCOMPARE(bench.ui().Text4->text(), QStringLiteral("1000"));
        bench.press(bench.ui().Command10);
        ExpectOnlyMessage(bench, QStringLiteral("设置成功"));
        QCOMPARE(bench.fileContent(QStringLiteral("cs.txt")),
                 QByteArray::fromStdString(
                     protocol::StoredSettings(ui::ModelFromWindow(bench.ui()).values)));
    }
};

QTEST_MAIN(StorageTest)
#include "storage_test.moc"
