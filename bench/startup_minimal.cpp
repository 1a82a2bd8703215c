// The yardstick of the window's start-up: a plain Qt window with one Chinese label, measured the
// same way as the tool's window.
#include <QApplication>
#include <QLabel>

#include "first_frame.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("视频字符叠加器"));
    startup::ReportFirstFrame(label);
    label.show();
    return application.exec();
}
