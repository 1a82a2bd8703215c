// Windows opens its devices for some names in every folder ("COM3.json" is COM3): the stored
// files' calls refuse such a name before anything is opened.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/regular_file.h"

namespace {

TEST(WindowsDeviceNames, AreRefusedAsDevicesAndNeverOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"COM5.json", "com1", "NUL", "aux.txt", "LPT1.dat", "CON"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const storage::ReadResult read =
            storage::ReadRegularFile(path, 100, storage::Links::Refuse);
        ASSERT_TRUE(read.failure) << name;
        EXPECT_EQ(read.failure->problem, storage::FileProblem::Device) << name;
        const auto stored = storage::ReplaceRegularFile(path, "x");
        ASSERT_TRUE(stored) << name;
        EXPECT_EQ(stored->problem, storage::FileProblem::Device) << name;
        EXPECT_FALSE(storage::WritableRegularFile(path)) << name;
    }
    // Names that only begin like one are files.
    for (const char* name : {"COM5x.json", "console.txt", "COM0", "nul_.txt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_FALSE(storage::ReplaceRegularFile(path, "x")) << name;
        EXPECT_EQ(storage::ReadRegularFile(path, 100, storage::Links::Refuse).content,
                  QByteArray("x"))
            << name;
    }
}

}  // namespace
