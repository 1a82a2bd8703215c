#include "ui/messages/message_box_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Shows a message through the sink and returns the title its box gave the platform window.
QString TitleAskedOfThePlatform(const QString& title) {
    QString asked = QStringLiteral("<no box>");
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->windowHandle() == nullptr) {
            return;
        }
        asked = box->windowHandle()->title();
        box->accept();
    });
    poll.start();
    ui::MessageBoxSink sink;
    sink.show(ui::MessageIcon::None, title, QStringLiteral("设置成功"));
    return asked;
}

}  // namespace

class MessageBoxSinkTest : public QObject {
    Q_OBJECT

  private slots:
    // The platform puts the application's name in place of an empty title, so the box must ask
    // for a title that is not empty and still shows no text.
    void anEmptyTitleShowsNoText() {
        QApplication::setApplicationName(QStringLiteral("tn26-config"));
        const QString asked = TitleAskedOfThePlatform(QString());
        QVERIFY2(!asked.isEmpty(), "an empty title is replaced by the application's name");
        QVERIFY2(asked.trimmed().isEmpty(), qPrintable(asked));
    }

    void aTitleIsShownAsGiven() {
        QCOMPARE(TitleAskedOfThePlatform(QStringLiteral("错误")), QStringLiteral("错误"));
    }
};

QTEST_MAIN(MessageBoxSinkTest)
#include "message_box_sink_test.moc"
