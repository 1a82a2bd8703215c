#include "ui/stored_files_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/immutable_dir.h"

namespace {

// Makes a directory refuse new files; root writes whatever the mode, so it is also made
// immutable where the file system allows; active() is false when it stays writable.
class ReadOnlyDir {
  public:
    explicit ReadOnlyDir(const QString& path) : path_(QFile::encodeName(path)) {
        ::chmod(path_.constData(), 0555);
        if (::access(path_.constData(), W_OK) == 0) {
            immutable_ = testsupport::SetImmutable(path_, true);
        }
    }
    ~ReadOnlyDir() {
        if (immutable_) {
            testsupport::SetImmutable(path_, false);
        }
        ::chmod(path_.constData(), 0700);
    }
    ReadOnlyDir(const ReadOnlyDir&) = delete;
    ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
    bool active() const { return ::access(path_.constData(), W_OK) != 0; }

  private:
    QByteArray path_;
    bool immutable_ = false;
};

}  // namespace

class StoredFilesDirTest : public QObject {
    Q_OBJECT

  private slots:
    void writableProgramDirKeepsTheFilesBesideTheProgram() {
        QTemporaryDir root;
        const QString userDir = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
        const ui::StoredFilesDir chosen = ui::ChooseStoredFilesDir(root.path(), userDir);
        QCOMPARE(chosen.path, root.path());
        QVERIFY(chosen.uncreatable.isEmpty());
        QVERIFY2(!QDir(userDir).exists(), "the user's directory is made only when it is used");
    }

    void readOnlyProgramDirUsesTheUserDirCreatedOnTheWay() {
        QTemporaryDir root;
        const QString programDir = root.filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(programDir));
        const QString userDir = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
        ReadOnlyDir readOnly(programDir);
        if (!readOnly.active()) {
            QSKIP("this user can write into any directory here");
        }
        const ui::StoredFilesDir chosen = ui::ChooseStoredFilesDir(programDir, userDir);
        QCOMPARE(chosen.path, userDir);
        QVERIFY(chosen.uncreatable.isEmpty());
        QVERIFY(QDir(userDir).exists());
    }

    // A read-only home, here a home that is a file: the directory is reported with its path.
    void uncreatableUserDirIsReportedWithItsPath() {
        QTemporaryDir root;
        const QString programDir = root.filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(programDir));
        QFile home(root.filePath(QStringLiteral("home")));
        QVERIFY(home.open(QIODevice::WriteOnly));
        home.close();
        const QString userDir = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
        ReadOnlyDir readOnly(programDir);
        if (!readOnly.active()) {
            QSKIP("this user can write into any directory here");
        }
        const ui::StoredFilesDir chosen = ui::ChooseStoredFilesDir(programDir, userDir);
        QCOMPARE(chosen.uncreatable, userDir);
        QVERIFY(ui::UncreatableDirMessage(chosen.uncreatable).contains(userDir));
    }
};

QTEST_MAIN(StoredFilesDirTest)
#include "stored_files_dir_test.moc"
