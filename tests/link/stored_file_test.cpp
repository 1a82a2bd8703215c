/*
 * Checks the small text files that hold one quoted value. QuotedLine makes the bytes,
 * ReplaceStoredFile stores them, ReadStoredFile returns them as an optional, and FirstField takes
 * the value out again. ReplaceStoredFile's result tests true on success and otherwise carries a
 * failure text. The tests that replace files also compare the folder listing, so a temporary file
 * left behind makes them fail.
 */
#include "link/stored_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "support/locked_folder.h"

namespace {

using seriallink::FirstField;
using seriallink::QuotedLine;
using seriallink::ReadStoredFile;
using seriallink::ReplaceStoredFile;
using seriallink::StoredFilePath;

TEST(QuotedLine, QuoteValueQuoteCrLf) {
    EXPECT_EQ(QuotedLine("COM3"), QByteArray("\"COM3\"\r\n"));
    EXPECT_EQ(QuotedLine("5"), QByteArray("\"5\"\r\n"));
    // An empty value still gets its two quotes and line end, four bytes in all.
    EXPECT_EQ(QuotedLine(""), QByteArray("\"\"\r\n"));
}

// The content is the raw bytes of a file and the field is the expected value in UTF-8. QByteArray
// carries its own length, so a case can contain a zero byte.
struct FieldCase {
    QByteArray content;
    QByteArray field;
};

class FirstFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FirstFieldTest, Reads) {
    EXPECT_EQ(FirstField(GetParam().content), QString::fromUtf8(GetParam().field));
}

// Inside quotes a comma belongs to the value, so "a,b" gives a,b; without quotes it ends the
// value, so COM4,COM6 gives COM4. Blanks around an unquoted value are dropped, and a missing
// closing quote ends the value at the line end. An empty first line gives an empty value; the
// second line is not tried. The explicit lengths 4 and 2 keep the zero byte from ending the array
// early. Three bytes that are not UTF-8 become three replacement characters, EF BF BD each.
INSTANTIATE_TEST_SUITE_P(
    Contents, FirstFieldTest,
    ::testing::Values(FieldCase{"\"COM3\"\r\n", "COM3"}, FieldCase{"\"7\"", "7"},
                      FieldCase{"\"COM5\",\"x\"\r\n\"COM9\"\r\n", "COM5"},
                      FieldCase{"\"a,b\"\r\n", "a,b"}, FieldCase{"COM4,COM6\r\n", "COM4"},
                      FieldCase{"  5  \r\n", "5"}, FieldCase{"\"unterminated\r\n", "unterminated"},
                      FieldCase{"\r\n\"COM2\"\r\n", ""}, FieldCase{"", ""},
                      FieldCase{QByteArray("\"\x00\x01\"", 4), QByteArray("\x00\x01", 2)},
                      FieldCase{QByteArray("\xff\xfe\xfd", 3),
                                "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}));

TEST(StoredFilePath, FindsAFileWhateverTheCaseOfItsName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir base(dir.path());
    // With no such file, the name comes back as asked, so the caller still has a path to create it
    // at.
    EXPECT_EQ(StoredFilePath(dir.path(), "Com.TXT"), base.filePath("Com.TXT"));
    QFile existing(base.filePath("com.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // On a file system that tells case apart these are two names, so the spelling found on disk
    // has to be returned.
    EXPECT_EQ(StoredFilePath(dir.path(), "Com.TXT"), base.filePath("com.txt"));
    EXPECT_TRUE(seriallink::PathExists(StoredFilePath(dir.path(), "Com.TXT")));
    EXPECT_FALSE(seriallink::PathExists(base.filePath("btl.dat")));
    // The folder does exist, but a folder does not count here.
    EXPECT_FALSE(seriallink::PathExists(dir.path()));
}

TEST(StoredFile, ReplaceThenRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("btl.dat");
    // A missing file gives no value at all, which differs from an empty file.
    EXPECT_FALSE(ReadStoredFile(path).has_value());
    ASSERT_TRUE(ReplaceStoredFile(path, QuotedLine("5")));
    ASSERT_TRUE(ReplaceStoredFile(path, QuotedLine("7")));
    // The first content must be gone, not followed by the second.
    EXPECT_EQ(ReadStoredFile(path), QByteArray("\"7\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"btl.dat"});
}

// Where the folder or the file refuses writing. A locked folder allows no new file but leaves
// its files writable, so an existing file is written in place there; a read-only file is never
// replaced. A failure names the file and says why, and leaves the previous content.
struct RefusalCase {
    // Becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores and must differ between cases.
    const char* name;
    bool folderLocked;
    bool fileExists;
    bool fileReadOnly;
    const char* reason;  // nullptr: the new content is stored
};

class StoredFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StoredFileRefusal, StoresWhereItCanAndOtherwiseSaysWhy) {
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("Com.TXT");
    const QByteArray old = QuotedLine("COM3");
    // The old content goes in before the mode change and the lock, which could otherwise refuse
    // the set-up itself.
    if (c.fileExists) {
        ASSERT_TRUE(ReplaceStoredFile(path, old));
    }
    if (c.fileReadOnly) {
        // In a writable folder a rename would replace even a read-only file, because it needs
        // rights on the folder and not on the file. The ReadOnlyFile case therefore depends on the
        // file's own mode being respected.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    // The folder starts out locked and is unlocked again for cases that don't want it. If the lock
    // has no effect for this user, the case would prove nothing and is skipped.
    testsupport::LockedFolder folder(dir.path());
    if (!c.folderLocked) {
        folder.unlock();
    } else if (!folder.locked()) {
        GTEST_SKIP() << "the folder cannot be locked for this user";
    }

    const seriallink::StoreResult stored = ReplaceStoredFile(path, QuotedLine("COM5"));
    // Unlocked before the checks, so that the temporary folder can be emptied and removed
    // afterwards.
    folder.unlock();

    const std::optional<QByteArray> content = ReadStoredFile(path);
    if (c.reason == nullptr) {
        EXPECT_TRUE(stored) << stored.failure.toStdString();
        EXPECT_EQ(content, QuotedLine("COM5"));
    } else {
        ASSERT_FALSE(stored);
        EXPECT_TRUE(stored.failure.contains(path)) << stored.failure.toStdString();
        EXPECT_TRUE(stored.failure.contains(QString::fromUtf8(c.reason)))
            << stored.failure.toStdString();
        EXPECT_EQ(content, c.fileExists ? std::optional(old) : std::nullopt);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              c.fileExists ? QStringList{"Com.TXT"} : QStringList{});
}

// In the last case the folder and the file both stand in the way, and the reason expected is the
// read-only file.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFileRefusal,
    ::testing::Values(RefusalCase{"WritableFolder", false, true, false, nullptr},
                      RefusalCase{"LockedFolderWritableFile", true, true, false, nullptr},
                      RefusalCase{"LockedFolderNoFile", true, false, false, "不允许新建文件"},
                      RefusalCase{"ReadOnlyFile", false, true, true, "只读"},
                      RefusalCase{"LockedFolderReadOnlyFile", true, true, true, "只读"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A disk that takes only the first bytes of a write: the replacement fails and neither a cut
// file nor a new one takes the old one's place.
TEST(StoredFile, WriteCutShortKeepsTheOldContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = QDir(dir.path()).filePath("btl.dat");
    const QString fresh = QDir(dir.path()).filePath("Com.TXT");
    ASSERT_TRUE(ReplaceStoredFile(kept, QuotedLine("5")));
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit cut = previous;
    // The new lines are 5 and 8 bytes long, so both writes get cut after 3. Lowering just the soft
    // limit lets the process raise it again without special rights.
    cut.rlim_cur = 3;
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // the write failing with an error, so this must come before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    // Results are kept and checked after the limit is lifted, because test output sent to a file
    // would be cut by it too.
    const seriallink::StoreResult keptReplaced = ReplaceStoredFile(kept, QuotedLine("7"));
    const seriallink::StoreResult freshWritten = ReplaceStoredFile(fresh, QuotedLine("COM3"));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(keptReplaced);
    EXPECT_TRUE(keptReplaced.failure.contains(kept)) << keptReplaced.failure.toStdString();
    EXPECT_FALSE(freshWritten);
    EXPECT_TRUE(freshWritten.failure.contains(fresh)) << freshWritten.failure.toStdString();
    EXPECT_EQ(ReadStoredFile(kept), QByteArray("\"5\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"btl.dat"});
}

}  // namespace
