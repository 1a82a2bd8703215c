#include <gtest/gtest.h>

#include <QGuiApplication>

// Processes and the port held by a test need an application object on the main thread; the
// pictures compared with tn26ctl's need its fonts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
