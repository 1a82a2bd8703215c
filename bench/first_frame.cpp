#include "first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace startup {

namespace {

// The process's peak resident memory so far ("VmHWM"), in kB. Read by the program itself: the
// figure its parent gets from wait4() after a spawn holds the parent's own peak.
QByteArray PeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return "0";
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0);
        }
    }
    return "0";
}

class FirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued: the frame is flushed to the display right after the paint that made it.
            QTimer::singleShot(0, [] {
                std::printf("frame %s\n", PeakKilobytes().constData());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

}  // namespace

void ReportFirstFrame(QWidget& window) {
    window.installEventFilter(new FirstPaint(&window));
}

}  // namespace startup
