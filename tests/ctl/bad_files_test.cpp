#include "support/bad_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string>
#include <vector>

#include "ctl_rig.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// The test asks for one byte more than these limits: 1048577 bytes for the profile and 8193 for
// the ports file.
constexpr qint64 kProfileLimit = 1024 * 1024;
constexpr qint64 kPortsFileLimit = 8 * 1024;

// A profile or ports file that is not a regular file of bounded size: tn26ctl ends at once with
// exit 2 naming it, sends nothing, and neither blocks on a FIFO nor reads an endless device.
struct BadNamedFile {
    // Becomes part of the test's name, where gtest takes only letters, digits and underscores.
    const char* name;
    testsupport::BadFile kind;
    // The reason expected directly after "cannot be read: " in the message.
    const char* said;
};

class BadNamedFileIsRefused : public ::testing::TestWithParam<BadNamedFile> {};

TEST_P(BadNamedFileIsRefused, ByEveryCommandThatReadsIt) {
    const BadNamedFile& c = GetParam();
    CtlRig rig({""});
    const QString folder = QFileInfo(rig.writeFile("good.json", "{}")).absolutePath();
    const QString profile = folder + "/bad.json";
    const QString ports = folder + "/bad-ports.txt";
    for (const auto& [path, size] :
         {std::pair{profile, kProfileLimit + 1}, std::pair{ports, kPortsFileLimit + 1}}) {
        // A link is followed here, as the user named it; this one leads to an endless device.
        if (c.kind == testsupport::BadFile::LinkOutside) {
            ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0);
        } else {
            ASSERT_TRUE(testsupport::MakeBadFile(c.kind, path, QString(), size));
        }
    }

    const std::vector<QStringList> runs{
        {"-p", "COM1", "write", profile},
        {"-p", "COM1", "verify", profile},
        {"preview", profile, "-o", folder + "/shown.png"},
        {"--ports-file", ports, "-p", "COM1", "count"},
    };
    for (const QStringList& arguments : runs) {
        const QString named = arguments.contains(ports) ? ports : profile;
        const CtlRun run = rig.run(arguments);
        EXPECT_EQ(run.exit, QProcess::NormalExit) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(named + ": cannot be read: " + c.said))
            << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder + "/shown.png"));
    EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadNamedFileIsRefused,
    ::testing::Values(
        BadNamedFile{"fifo", testsupport::BadFile::Fifo, "it is a FIFO"},
        BadNamedFile{"link_to_dev_zero", testsupport::BadFile::LinkOutside, "it is a device"},
        BadNamedFile{"directory", testsupport::BadFile::Directory, "it is a directory"},
        BadNamedFile{"oversize", testsupport::BadFile::Oversize, "it is larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

// What tn26ctl writes (read --output-dir, preview -o) never goes through a link or over a FIFO or
// a directory: the thing is named, left as it was, and whatever it leads to is untouched.
class BadFileInPlaceOfAnOutput : public ::testing::TestWithParam<testsupport::BadFile> {};

TEST_P(BadFileInPlaceOfAnOutput, IsRefusedAndLeftAsItWas) {
    const testsupport::BadFile kind = GetParam();
    CtlRig rig({""});
    const QString profile = rig.writeFile("p.json", "{}");
    const QString folder = QFileInfo(profile).absolutePath();
    const QString outside = folder + "/victim.txt";
    const QString outputs = folder + "/out";
    ASSERT_EQ(::mkdir(QFile::encodeName(outputs).constData(), 0755), 0);
    const QString picture = folder + "/shown.png";
    const QString readInto = outputs + "/COM1.json";
    for (const QString& path : {picture, readInto}) {
        ASSERT_TRUE(testsupport::MakeBadFile(kind, path, outside, 0));
    }

    const CtlRun preview = rig.run({"preview", profile, "-o", picture});
    EXPECT_EQ(preview.status, 1);
    EXPECT_TRUE(preview.err.contains("cannot write the picture " + picture))
        << preview.err.toStdString();
    const CtlRun read = rig.run({"-p", "COM1", "read", "--output-dir", outputs});
    EXPECT_EQ(read.status, 1);
    EXPECT_TRUE(read.out.contains("read, but " + readInto + " cannot be written"))
        << read.out.toStdString();

    for (const QString& path : {picture, readInto}) {
        const QFileInfo left(path);
        EXPECT_EQ(left.isSymLink(), kind == testsupport::BadFile::LinkOutside);
        EXPECT_EQ(left.isDir(), kind == testsupport::BadFile::Directory);
    }
    if (kind == testsupport::BadFile::LinkOutside) {
        QFile victim(outside);
        ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
        EXPECT_EQ(victim.readAll(), testsupport::OutsideContent());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFileInPlaceOfAnOutput,
                         ::testing::Values(testsupport::BadFile::LinkOutside,
                                           testsupport::BadFile::Fifo,
                                           testsupport::BadFile::Directory),
                         [](const auto& info) {
                             // The kind's own name has spaces, which gtest does not allow in a
                             // test name, so it is shortened. The std::string makes the comparison
                             // one of content, not of pointers.
                             return std::string(testsupport::BadFileName(info.param)) ==
                                            "link to an outside file"
                                        ? std::string("link")
                                        : std::string(testsupport::BadFileName(info.param));
                         });

}  // namespace

namespace {

// The names in a folder, as bytes.
std::vector<std::string> Entries(const QString& folder) {
    std::vector<std::string> names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    while (dirent* entry = dir != nullptr ? ::readdir(dir) : nullptr) {
        names.emplace_back(entry->d_name);
    }
    if (dir != nullptr) {
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A name on the command line that is not UTF-8 is refused with its bytes shown; nothing is made,
// written or read under another name.
TEST(NotUtf8Names, AreRefusedAndNeverReplacedByAnother) {
    CtlRig rig({""});
    const QString profile = rig.writeFile("p.json", R"({"text": "A"})");
    // A profile that exists under the name given.
    const QByteArray existing = QFile::encodeName(rig.dir()) + "/\xff.json";
    ASSERT_EQ(::link(QFile::encodeName(profile).constData(), existing.constData()), 0);
    const struct {
        QStringList arguments;
        const char* name;  // given last, as bash writes it
    } cases[] = {
        {{"-p", "COM1", "read", "--output-dir"}, R"($'out\xff')"},
        {{"preview", profile, "-o"}, R"($'pic\xff.png')"},
        {{"check"}, R"($'\xff.json')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = Entries(rig.dir());
        const CtlRun run = ctltest::Finish(*rig.start(
            c.arguments, {"bash", "-c", QStringLiteral(R"(exec "$@" %1)").arg(c.name), "bash"}));
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("\\xff")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("is not UTF-8")) << run.err.toStdString();
        EXPECT_EQ(Entries(rig.dir()), before);
        EXPECT_TRUE(ctltest::ReceivedNothing(rig.sim(0)));
    }
}

}  // namespace
