#include <QApplication>
#include <QFont>

#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/message_box_sink.h"
#include "ui/system_clock.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::InstallSongTiSubstitutes();
    QApplication::setFont(QFont(QStringLiteral("宋体"), 9));
    ui::MessageBoxSink messages;
    ui::SystemClock clock;
    ui::Form1 window(QCoreApplication::applicationDirPath(), messages, clock);
    messages.setParentWindow(&window);
    if (!window.Load()) {
        return 0;
    }
    window.show();
    return app.exec();
}
