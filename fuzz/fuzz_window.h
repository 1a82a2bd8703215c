// The real window, made once per fuzzing process, in a program directory of its own and with no
// port, so that each input only meets the code that reads the stored files.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "link/port_table.h"
#include "ui/messages/message_sink.h"
#include "ui/window/form1.h"

namespace fuzzing {

class QuietSink : public ui::MessageSink {
  public:
    void show(ui::MessageIcon, const QString&, const QString&) override {}
};

inline protocol::ClockReading FixedClock() {
    return {2019, 11, 1, 15, 55, 3, 5};
}

struct Window {
    Window() {
        if (!dir.isValid()) {
            std::abort();
        }
        ui::Form1Options options;
        options.portTable = seriallink::PortTable{};
        form = std::make_unique<ui::Form1>(dir.path(), sink, FixedClock, options);
        // Without a port loading ends after telling the user; the lists hold their start-up
        // selections by then.
        QEventLoop loading;
        QObject::connect(form.get(), &ui::Form1::loaded, &loading, &QEventLoop::quit);
        form->Load();
        loading.exec();
    }

    void writeFile(const QString& name, const QByteArray& content) const {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
            std::abort();
        }
    }

    // Every list but the port list (empty without a port) must show one of its entries.
    void checkListSelections() const {
        for (const QComboBox* list : form->findChildren<QComboBox*>()) {
            if (list->objectName() == QStringLiteral("Combo1")) {
                continue;
            }
            if (list->currentIndex() < 0 || list->currentIndex() >= list->count()) {
                std::abort();
            }
        }
    }

    QTemporaryDir dir;
    QuietSink sink;
    std::unique_ptr<ui::Form1> form;
};

// The application and the window, made at the first input.
struct Program {
    Program(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
    Window window;
};

inline Window& TheWindow() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static Program* const program = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Program* const made = new Program(argc, argv);
        // Qt Gui's font caches are globals made while the window was built, so they would go
        // before a static application and leave its caches unfreed; ended first, it frees them.
        std::atexit([] { delete program; });
        return made;
    }();
    return program->window;
}

inline QByteArray AsBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace fuzzing
