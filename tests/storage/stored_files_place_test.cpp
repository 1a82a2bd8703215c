#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "storage/stored_files.h"
#include "support/locked_folder.h"

namespace {

using storage::StoredFile;

struct Folders {
    QTemporaryDir root;
    QString program = root.filePath(QStringLiteral("usr/bin"));
    QString user = root.filePath(QStringLiteral("home/.local/share/tn26-config"));
    Folders() { QDir().mkpath(program); }
};

TEST(StoredFilesPlace, AWritableProgramFolderKeepsTheFilesBesideTheProgram) {
    Folders folders;
    const storage::StoredFilesPlace chosen =
        storage::ChooseStoredFilesFolder(folders.program, folders.user);
    EXPECT_EQ(chosen.folder, folders.program);
    EXPECT_TRUE(chosen.uncreatable.isEmpty());
    EXPECT_FALSE(QDir(folders.user).exists()) << "the user's folder is made only when it is used";
}

// A program folder locked against new files: its own stored files win when one of them is there
// as a regular file that can be written in place; otherwise the user's folder is made and used.
struct LockedCase {
    const char* name;
    const char* file;  // nullptr: none
    mode_t mode;
    bool link;
    bool besideTheProgram;
};

class LockedProgramFolder : public ::testing::TestWithParam<LockedCase> {};

TEST_P(LockedProgramFolder, UsesItsWritableFilesOrElseTheUsersFolder) {
    const LockedCase& c = GetParam();
    Folders folders;
    if (c.file) {
        const QString path = QDir(folders.program).filePath(QString::fromLatin1(c.file));
        if (c.link) {
            ASSERT_EQ(::symlink("/etc/hostname", QFile::encodeName(path).constData()), 0);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        }
    }
    testsupport::LockedFolder locked(folders.program);
    if (!locked.locked()) {
        GTEST_SKIP() << "the folder cannot be locked for this user";
    }
    // A program that only reads the files (tn26ctl) gets the same folder, and nothing is made.
    EXPECT_EQ(storage::StoredFilesFolder(folders.program, folders.user),
              c.besideTheProgram ? folders.program : folders.user);
    EXPECT_FALSE(QDir(folders.user).exists());
    const storage::StoredFilesPlace chosen =
        storage::ChooseStoredFilesFolder(folders.program, folders.user);
    EXPECT_EQ(chosen.folder, c.besideTheProgram ? folders.program : folders.user);
    EXPECT_TRUE(chosen.uncreatable.isEmpty());
    EXPECT_EQ(QDir(folders.user).exists(), !c.besideTheProgram);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedProgramFolder,
    ::testing::Values(LockedCase{"NoStoredFile", nullptr, 0, false, false},
                      LockedCase{"WritableSettings", "cs.txt", 0644, false, true},
                      LockedCase{"WritableBaudIndexAnyCase", "BTL.DAT", 0600, false, true},
                      LockedCase{"ReadOnlySettings", "cs.txt", 0444, false, false},
                      LockedCase{"LinkedSettings", "cs.txt", 0, true, false},
                      LockedCase{"OnlyThePortsTable", "ports.txt", 0644, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An installed program never writes beside itself, even for root, who could: the user's data
// folder serves whoever runs it.
TEST(StoredFilesPlace, ASystemFolderIsNeverWritten) {
    Folders folders;
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/opt", "/opt/tn26/bin", "/bin",
                               "/usr/lib/x86_64-linux-gnu", "/"}) {
        const QString program = QString::fromLatin1(system);
        const storage::StoredFilesPlace chosen =
            storage::ChooseStoredFilesFolder(program, folders.user);
        EXPECT_EQ(chosen.folder, folders.user) << system;
        EXPECT_TRUE(chosen.uncreatable.isEmpty()) << system;
    }
    EXPECT_TRUE(QDir(folders.user).exists());
}

// A read-only home, here a home that is a file: the folder is reported as uncreatable.
TEST(StoredFilesPlace, AnUncreatableUserFolderIsReported) {
    Folders folders;
    QFile home(folders.root.filePath(QStringLiteral("home")));
    ASSERT_TRUE(home.open(QIODevice::WriteOnly));
    home.close();
    testsupport::LockedFolder locked(folders.program);
    if (!locked.locked()) {
        GTEST_SKIP() << "the folder cannot be locked for this user";
    }
    const storage::StoredFilesPlace chosen =
        storage::ChooseStoredFilesFolder(folders.program, folders.user);
    EXPECT_EQ(chosen.folder, folders.user);
    EXPECT_EQ(chosen.uncreatable, folders.user);
}

}  // namespace
