// The stored files' reads and replacements as both systems' file calls make them (the Windows
// build runs this file under Wine).
#include "storage/regular_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

namespace {

using storage::FileProblem;
using storage::Links;
using storage::ReadRegularFile;
using storage::ReplaceRegularFile;
using storage::WritableRegularFile;

void Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// The replacement goes through a temporary file beside the old one and leaves nothing else.
TEST(RegularFile, ReplacesAndLeavesOnlyTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("btl.dat"));
    EXPECT_TRUE(ReadRegularFile(path, 100, Links::Refuse).missing());
    ASSERT_FALSE(ReplaceRegularFile(path, "\"5\"\r\n"));
    ASSERT_FALSE(ReplaceRegularFile(path, "\"17\"\r\n"));
    EXPECT_EQ(ReadRegularFile(path, 100, Links::Refuse).content, QByteArray("\"17\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("btl.dat")});
}

TEST(RegularFile, ReadsUpToTheLimitAndNoMore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cs.txt"));
    Write(path, QByteArray(64, 'a'));
    EXPECT_EQ(ReadRegularFile(path, 64, Links::Refuse).content, QByteArray(64, 'a'));
    const storage::ReadResult over = ReadRegularFile(path, 63, Links::Refuse);
    ASSERT_TRUE(over.failure);
    EXPECT_EQ(over.failure->problem, FileProblem::TooLarge);
    EXPECT_EQ(over.failure->sizeLimit, 63);

    const storage::ReadResult named =
        storage::ReadNamedFile(dir.filePath(QStringLiteral("missing.json")), 64);
    ASSERT_TRUE(named.failure);
    EXPECT_EQ(named.failure->problem, FileProblem::SystemError);
    EXPECT_EQ(named.failure->systemError, ENOENT);
}

// A read-only file keeps its content and says so; storing what it already holds is no failure.
TEST(RegularFile, AReadOnlyFileIsNotReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("com.txt"));
    Write(path, "\"COM3\"\r\n");
    EXPECT_TRUE(WritableRegularFile(path));
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(WritableRegularFile(path));
    EXPECT_FALSE(ReplaceRegularFile(path, "\"COM3\"\r\n"));
    const auto failure = ReplaceRegularFile(path, "\"COM4\"\r\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->problem, FileProblem::ReadOnly);
    EXPECT_EQ(ReadRegularFile(path, 100, Links::Refuse).content, QByteArray("\"COM3\"\r\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
}

TEST(RegularFile, AFolderInTheFilesPlaceIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Text1.txt"));
    ASSERT_TRUE(QDir().mkpath(path));
    const storage::ReadResult read = ReadRegularFile(path, 100, Links::Refuse);
    ASSERT_TRUE(read.failure);
    EXPECT_EQ(read.failure->problem, FileProblem::Directory);
    const auto stored = ReplaceRegularFile(path, "text");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->problem, FileProblem::Directory);
    EXPECT_FALSE(WritableRegularFile(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Names made from ports hold a regular file on every system: Windows keeps "COM3" and "NUL" for
// its devices whatever their extension, and a ':' there names a stream of another file.
TEST(RegularFile, ANameMadeFromAPortHoldsAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList names = {QStringLiteral("COM3.json"), QStringLiteral("nul"),
                               QStringLiteral("127.0.0.1:4001.json"),
                               QStringLiteral("ttyUSB0.json")};
    for (const QString& name : names) {
        const QString path = dir.filePath(storage::UsableFileName(name));
        ASSERT_FALSE(ReplaceRegularFile(path, name.toUtf8())) << name.toStdString();
        EXPECT_EQ(ReadRegularFile(path, 100, Links::Refuse).content, name.toUtf8())
            << name.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), names.size());
    EXPECT_EQ(storage::UsableFileName(QStringLiteral("ttyUSB0.json")),
              QStringLiteral("ttyUSB0.json"));
}

}  // namespace
