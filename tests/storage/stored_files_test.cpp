#include "storage/stored_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "storage/quoted_line.h"
#include "support/bad_files.h"
#include "support/locked_folder.h"

namespace {

using storage::FileProblem;
using storage::FirstField;
using storage::QuotedLine;
using storage::StoredFile;
using storage::StoredFiles;

QByteArray Content(const storage::ReadResult& read) {
    return read.content.value_or("<none>");
}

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

TEST(StoredFiles, FindsAFileWhateverTheCaseOfItsName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir base(dir.path());
    const StoredFiles files(dir.path());
    EXPECT_EQ(files.path(StoredFile::PortName), base.filePath("Com.TXT"));
    EXPECT_TRUE(files.load(StoredFile::PortName).missing());
    QFile existing(base.filePath("com.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("\"COM2\"\r\n");
    existing.close();
    EXPECT_EQ(files.path(StoredFile::PortName), base.filePath("com.txt"));
    EXPECT_EQ(Content(files.load(StoredFile::PortName)), "\"COM2\"\r\n");
    ASSERT_FALSE(files.store(StoredFile::PortName, QuotedLine("COM4")));
    EXPECT_EQ(base.entryList(QDir::Files), QStringList{"com.txt"});
    EXPECT_EQ(Content(files.load(StoredFile::PortName)), QuotedLine("COM4"));
}

TEST(StoredFiles, ReplaceThenRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StoredFiles files(dir.path());
    ASSERT_FALSE(files.store(StoredFile::BaudIndex, QuotedLine("5")));
    ASSERT_FALSE(files.store(StoredFile::BaudIndex, QuotedLine("7")));
    EXPECT_EQ(Content(files.load(StoredFile::BaudIndex)), "\"7\"\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"btl.dat"});
}

// Storing what a file already holds leaves that file itself in place (no new file renamed over
// it), read-only or not: there is nothing to write. Other content is refused by a read-only file.
TEST(StoredFiles, TheSameContentAgainLeavesTheFileAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StoredFiles files(dir.path());
    const QByteArray content = QuotedLine("5");
    ASSERT_FALSE(files.store(StoredFile::BaudIndex, content));
    const QByteArray path = QFile::encodeName(files.path(StoredFile::BaudIndex));
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);

    ASSERT_FALSE(files.store(StoredFile::BaudIndex, content));
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ASSERT_FALSE(files.store(StoredFile::BaudIndex, QuotedLine("7")));
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Content(files.load(StoredFile::BaudIndex)), QuotedLine("7"));

    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    EXPECT_FALSE(files.store(StoredFile::BaudIndex, QuotedLine("7")));
    const auto failure = files.store(StoredFile::BaudIndex, QuotedLine("5"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->problem, FileProblem::ReadOnly);
    EXPECT_EQ(Content(files.load(StoredFile::BaudIndex)), QuotedLine("7"));
}

// A file of exactly the limit is read, one byte more is not.
TEST(StoredFiles, ReadsUpToTheFormatsSizeAndNoMore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StoredFiles files(dir.path());
    for (const StoredFile file : {StoredFile::BaudIndex, StoredFile::PortName, StoredFile::Text,
                                  StoredFile::Settings, StoredFile::PortTable}) {
        const qint64 limit = storage::SizeLimit(file);
        ASSERT_FALSE(files.store(file, QByteArray(limit, 'a')));
        EXPECT_EQ(Content(files.load(file)).size(), limit) << storage::FileName(file).toStdString();
        ASSERT_FALSE(files.store(file, QByteArray(limit + 1, 'a')));
        const storage::ReadResult over = files.load(file);
        ASSERT_TRUE(over.failure);
        EXPECT_EQ(over.failure->problem, FileProblem::TooLarge);
        EXPECT_EQ(over.failure->sizeLimit, limit);
        EXPECT_EQ(over.failure->path, files.path(file));
    }
    // No real text is refused: a text many times the unit's 120 characters, each of two bytes in
    // code page 936, is read and then cut by the window with its message.
    EXPECT_GE(storage::SizeLimit(StoredFile::Text), 16 * 1024);
    // A hand-edited one-line file or "cs.txt" with notes after the value is read too.
    for (const StoredFile file :
         {StoredFile::BaudIndex, StoredFile::PortName, StoredFile::Settings}) {
        EXPECT_GE(storage::SizeLimit(file), 1024) << storage::FileName(file).toStdString();
    }
}

// Where the folder or the file refuses writing. A locked folder allows no new file but leaves
// its files writable, so an existing file is written in place there; a read-only file is never
// replaced. A failure names the file and says why, and leaves the previous content.
struct RefusalCase {
    const char* name;
    bool folderLocked;
    bool fileExists;
    bool fileReadOnly;
    std::optional<FileProblem> problem;  // none: the new content is stored
};

class StoredFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StoredFileRefusal, StoresWhereItCanAndOtherwiseSaysWhy) {
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StoredFiles files(dir.path());
    const QString path = files.path(StoredFile::PortName);
    const QByteArray old = QuotedLine("COM3");
    if (c.fileExists) {
        ASSERT_FALSE(files.store(StoredFile::PortName, old));
    }
    if (c.fileReadOnly) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    testsupport::LockedFolder folder(dir.path());
    if (!c.folderLocked) {
        folder.unlock();
    } else if (!folder.locked()) {
        GTEST_SKIP() << "the folder cannot be locked for this user";
    }

    const auto failure = files.store(StoredFile::PortName, QuotedLine("COM5"));
    folder.unlock();

    const storage::ReadResult read = files.load(StoredFile::PortName);
    if (!c.problem) {
        EXPECT_FALSE(failure) << int(failure->problem);
        EXPECT_EQ(Content(read), QuotedLine("COM5"));
    } else {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->action, storage::FileFailure::Action::Store);
        EXPECT_EQ(failure->path, path);
        EXPECT_EQ(failure->problem, *c.problem);
        EXPECT_EQ(read.content, c.fileExists ? std::optional(old) : std::nullopt);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              c.fileExists ? QStringList{"Com.TXT"} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFileRefusal,
    ::testing::Values(
        RefusalCase{"WritableFolder", false, true, false, std::nullopt},
        RefusalCase{"LockedFolderWritableFile", true, true, false, std::nullopt},
        RefusalCase{"LockedFolderNoFile", true, false, false, FileProblem::FolderLocked},
        RefusalCase{"ReadOnlyFile", false, true, true, FileProblem::ReadOnly},
        RefusalCase{"LockedFolderReadOnlyFile", true, true, true, FileProblem::ReadOnly}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A disk that takes only the first bytes of a write: the replacement fails and neither a cut
// file nor a new one takes the old one's place.
TEST(StoredFiles, WriteCutShortKeepsTheOldContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StoredFiles files(dir.path());
    ASSERT_FALSE(files.store(StoredFile::BaudIndex, QuotedLine("5")));
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit cut = previous;
    cut.rlim_cur = 3;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    const auto keptReplaced = files.store(StoredFile::BaudIndex, QuotedLine("7"));
    const auto freshWritten = files.store(StoredFile::PortName, QuotedLine("COM3"));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(keptReplaced);
    EXPECT_EQ(keptReplaced->path, files.path(StoredFile::BaudIndex));
    EXPECT_EQ(keptReplaced->systemError, EFBIG);
    ASSERT_TRUE(freshWritten);
    EXPECT_EQ(freshWritten->path, files.path(StoredFile::PortName));
    EXPECT_EQ(Content(files.load(StoredFile::BaudIndex)), "\"5\"\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"btl.dat"});
}

// A file someone else made for this program (here of another owner and group, group-writable):
// replacing it keeps who owns it and who may read it.
TEST(StoredFiles, AReplacedFileKeepsItsOwnerAndMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const StoredFiles files(dir.path());
    ASSERT_FALSE(files.store(StoredFile::Settings, "old"));
    const QByteArray path = QFile::encodeName(files.path(StoredFile::Settings));
    constexpr uid_t kOwner = 4321;
    constexpr gid_t kGroup = 4322;
    if (::chown(path.constData(), kOwner, kGroup) != 0) {
        GTEST_SKIP() << "only root can give a file away";
    }
    ASSERT_EQ(::chmod(path.constData(), 0620), 0);

    ASSERT_FALSE(files.store(StoredFile::Settings, "new"));

    struct stat info {};
    ASSERT_EQ(::lstat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kGroup);
    EXPECT_EQ(info.st_mode & 07777, 0620u);
    EXPECT_EQ(Content(files.load(StoredFile::Settings)), "new");
}

// Whatever stands in a stored file's place that is not a regular file is refused for reading and
// for writing, named, and left as it was: nothing is written through a link, nothing blocks.
class BadStoredFile : public ::testing::TestWithParam<testsupport::BadFile> {};

TEST_P(BadStoredFile, IsRefusedNamedAndLeftAlone) {
    using testsupport::BadFile;
    const BadFile kind = GetParam();
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    const QString outside = QDir(elsewhere.path()).filePath("shadow");
    const StoredFiles files(dir.path());
    for (const StoredFile file : {StoredFile::BaudIndex, StoredFile::Settings}) {
        const QString path = files.path(file);
        const qint64 oversize = storage::SizeLimit(file) + 1;
        if (!testsupport::MakeBadFile(kind, path, outside, oversize)) {
            GTEST_SKIP() << "this user cannot make a " << testsupport::BadFileName(kind);
        }
        const storage::ReadResult read = files.load(file);
        ASSERT_TRUE(read.failure);
        EXPECT_EQ(read.failure->path, path);
        EXPECT_FALSE(read.content);

        const auto stored = files.store(file, "\"5\"\r\n");
        if (kind == BadFile::Oversize) {
            // A damaged regular file is the program's own to replace.
            EXPECT_FALSE(stored);
            continue;
        }
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->path, path);
        EXPECT_EQ(stored->problem, read.failure->problem);
        EXPECT_TRUE(testsupport::BadFileUntouched(kind, path, outside, oversize));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
              kind == testsupport::BadFile::Directory ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadStoredFile,
                         ::testing::Values(testsupport::BadFile::LinkOutside,
                                           testsupport::BadFile::Fifo,
                                           testsupport::BadFile::Directory,
                                           testsupport::BadFile::Device,
                                           testsupport::BadFile::Oversize),
                         [](const auto& info) {
                             std::string name = testsupport::BadFileName(info.param);
                             std::erase(name, ' ');
                             return name;
                         });

// A file the user names may be a link, but what it leads to must be a regular file of bounded
// size: a FIFO does not block, an endless device is not read.
TEST(ReadNamedFile, FollowsALinkToARegularFileOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir base(dir.path());
    QFile profile(base.filePath("profile.json"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly) && profile.write("{}") == 2);
    profile.close();
    const auto link = [&](const char* name, const QString& target) {
        const QString path = base.filePath(name);
        EXPECT_EQ(
            ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
            0);
        return path;
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(base.filePath("fifo")).constData(), 0644), 0);

    EXPECT_EQ(Content(storage::ReadNamedFile(link("current.json", profile.fileName()), 100)), "{}");
    const struct {
        QString path;
        FileProblem problem;
    } refused[] = {
        {link("zero", "/dev/zero"), FileProblem::Device},
        {"/dev/urandom", FileProblem::Device},
        {base.filePath("fifo"), FileProblem::Fifo},
        {link("to-fifo", base.filePath("fifo")), FileProblem::Fifo},
        {dir.path(), FileProblem::Directory},
        {profile.fileName(), FileProblem::TooLarge},
        {base.filePath("none.json"), FileProblem::SystemError},
    };
    for (const auto& c : refused) {
        const storage::ReadResult read = storage::ReadNamedFile(c.path, 1);
        ASSERT_TRUE(read.failure) << c.path.toStdString();
        EXPECT_EQ(read.failure->problem, c.problem) << c.path.toStdString();
        EXPECT_EQ(read.failure->path, c.path);
    }
    EXPECT_EQ(storage::ReadNamedFile(base.filePath("none.json"), 1).failure->systemError, ENOENT);
}

}  // namespace
