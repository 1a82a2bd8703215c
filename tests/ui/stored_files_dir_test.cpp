/*
 * Checks how ChooseStoredFilesDir picks the folder for the stored files: the program's own folder
 * if it can be written to, otherwise the user's folder, which is then created. If that fails too,
 * the result carries the path that could not be made. Each test builds its folders below a
 * temporary root.
 */
#include "ui/stored_files_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/locked_folder.h"

class StoredFilesDirTest : public QObject {
    Q_OBJECT

  private slots:
    void writableProgramDirKeepsTheFilesBesideTheProgram() {
        QTemporaryDir root;
        const QString userDir = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
        const ui::StoredFilesDir chosen = ui::ChooseStoredFilesDir(root.path(), userDir);
        QCOMPARE(chosen.path, root.path());
        QVERIFY(chosen.uncreatable.isEmpty());
        // A folder that is not needed must not be left behind in the user's home.
        QVERIFY2(!QDir(userDir).exists(), "the user's directory is made only when it is used");
    }

    void readOnlyProgramDirUsesTheUserDirCreatedOnTheWay() {
        QTemporaryDir root;
        const QString programDir = root.filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(programDir));
        const QString userDir = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
        // The folder has to exist before it is locked. Being declared after root, the lock is also
        // destroyed before the temporary tree is removed.
        testsupport::LockedFolder readOnly(programDir);
        // Permissions do not stop every account, root for one; the program folder would then be
        // chosen and the checks below would fail for no fault of the code.
        if (!readOnly.locked()) {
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
        // No folder can be created below a regular file, so making the user's folder fails
        // whatever the permissions are.
        QFile home(root.filePath(QStringLiteral("home")));
        QVERIFY(home.open(QIODevice::WriteOnly));
        home.close();
        const QString userDir = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
        testsupport::LockedFolder readOnly(programDir);
        if (!readOnly.locked()) {
            QSKIP("this user can write into any directory here");
        }
        const ui::StoredFilesDir chosen = ui::ChooseStoredFilesDir(programDir, userDir);
        QCOMPARE(chosen.uncreatable, userDir);
        QVERIFY(ui::UncreatableDirMessage(chosen.uncreatable).contains(userDir));
    }
};

QTEST_MAIN(StoredFilesDirTest)
#include "stored_files_dir_test.moc"
