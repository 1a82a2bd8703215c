#include "link/stored_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

namespace {

using seriallink::FirstField;
using seriallink::QuotedLine;
using seriallink::ReadStoredFile;
using seriallink::ReplaceStoredFile;
using seriallink::StoredFilePath;

TEST(QuotedLine, QuoteValueQuoteCrLf) {
    EXPECT_EQ(QuotedLine("COM3"), QByteArray("\"COM3\"\r\n"));
    EXPECT_EQ(QuotedLine("5"), QByteArray("\"5\"\r\n"));
    EXPECT_EQ(QuotedLine(""), QByteArray("\"\"\r\n"));
}

struct FieldCase {
    QByteArray content;
    QByteArray field;
};

class FirstFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FirstFieldTest, Reads) {
    EXPECT_EQ(FirstField(GetParam().content), QString::fromUtf8(GetParam().field));
}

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
    EXPECT_EQ(StoredFilePath(dir.path(), "Com.TXT"), base.filePath("Com.TXT"));
    QFile existing(base.filePath("com.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(StoredFilePath(dir.path(), "Com.TXT"), base.filePath("com.txt"));
    EXPECT_TRUE(seriallink::PathExists(StoredFilePath(dir.path(), "Com.TXT")));
    EXPECT_FALSE(seriallink::PathExists(base.filePath("btl.dat")));
    EXPECT_FALSE(seriallink::PathExists(dir.path()));
}

TEST(StoredFile, ReplaceThenRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("btl.dat");
    EXPECT_FALSE(ReadStoredFile(path).has_value());
    ASSERT_TRUE(ReplaceStoredFile(path, QuotedLine("5")));
    ASSERT_TRUE(ReplaceStoredFile(path, QuotedLine("7")));
    EXPECT_EQ(ReadStoredFile(path), QByteArray("\"7\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"btl.dat"});
}

TEST(StoredFile, FailedReplaceKeepsTheOldContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("Com.TXT");
    ASSERT_TRUE(ReplaceStoredFile(path, QuotedLine("COM3")));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    if (::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0) {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        GTEST_SKIP() << "running with rights that ignore file modes";
    }
    EXPECT_FALSE(ReplaceStoredFile(path, QuotedLine("COM5")));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(ReadStoredFile(path), QByteArray("\"COM3\"\r\n"));
}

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
    cut.rlim_cur = 3;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    const bool keptReplaced = ReplaceStoredFile(kept, QuotedLine("7"));
    const bool freshWritten = ReplaceStoredFile(fresh, QuotedLine("COM3"));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(keptReplaced);
    EXPECT_FALSE(freshWritten);
    EXPECT_EQ(ReadStoredFile(kept), QByteArray("\"5\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"btl.dat"});
}

}  // namespace
