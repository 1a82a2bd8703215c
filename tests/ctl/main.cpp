#include <gtest/gtest.h>

#include <QGuiApplication>

// Processes and the port held by a test need an application object on the main thread; the
// pictures compared with tn26ctl's need its fonts. Listing the tests needs neither: GoogleTest's
// discovery lists them on machines without a display, where a QGuiApplication aborts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
