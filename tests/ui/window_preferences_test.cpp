#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/window_fixture.h"
#include "ui/panels/profile_panel.h"

using Window = testsupport::WindowFixture;

namespace {

// The user's configuration folder of this test, set before anything reads it.
QTemporaryDir* configHome = nullptr;

// Answers every file dialog with `path` while it lives, noting the folder each opened in; any
// other box is closed and noted, so that a test never waits on one.
class FileDialogAnswer {
  public:
    explicit FileDialogAnswer(QString path) : path_(std::move(path)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
        poll_.start(20);
    }
    QString openedIn;
    QStringList otherBoxes;

  private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            openedIn = dialog->directory().absolutePath();
            // Ended as chosen without the dialog's own checks, which may wait for its file
            // list on a busy machine. The dialog leaves the name field alone while that field
            // has the focus (a user typing there), which it may have by now: it gives it up.
            if (QWidget* focus = dialog->focusWidget()) {
                focus->clearFocus();
            }
            dialog->selectFile(path_);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        } else if (modal) {
            otherBoxes << modal->windowTitle();
            modal->close();
        }
    }

    QString path_;
    QTimer poll_;
};

// The files written in the user's configuration folder, but Qt's own (the file dialog's history).
QStringList ConfigFiles() {
    QStringList files;
    QDirIterator it(configHome->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(configHome->path()).relativeFilePath(it.next());
        if (file != QStringLiteral("QtProject.conf")) {
            files << file;
        }
    }
    return files;
}

// The window as the program makes it: its preferences where the program's name puts them.
std::unique_ptr<ui::Form1> ProgramWindow(Window& w) {
    ui::Form1Options options;
    options.portTable = seriallink::PortTable({{1, w.ptys.at(1)->slavePath(), {}}});
    options.startupDelay = std::chrono::milliseconds(1);
    return std::make_unique<ui::Form1>(w.dir.path(), w.sink, w.clock, options);
}

}  // namespace

class WindowPreferencesTest : public QObject {
    Q_OBJECT

  private slots:
    // A read-only file that already holds what would be stored needs no write: no failure at
    // every start.
    void aReadOnlyFileHoldingTheValueIsNoFailure() {
        Window w;
        w.addPort(1);
        w.writeFile(QStringLiteral("btl.dat"), "\"5\"\r\n");
        const QByteArray path = QFile::encodeName(w.dir.filePath(QStringLiteral("btl.dat")));
        QCOMPARE(::chmod(path.constData(), 0444), 0);

        w.start();

        QCOMPARE(w.takeMessages().size(), 0);
        QCOMPARE(w.fileContent(QStringLiteral("btl.dat")), QByteArray("\"5\"\r\n"));
    }

    // The overlay area's choice and the profiles' folder live in one file, named by the program,
    // in the folder the system gives for the user's configuration; the next window reads both.
    void theWindowsChoicesShareOnePreferencesFile() {
        Window w;
        w.addPort(1);
        QTemporaryDir profiles;
        const QString profile = profiles.filePath(QStringLiteral("unit.json"));
        QFile(profile).open(QIODevice::WriteOnly);
        {
            const std::unique_ptr<ui::Form1> window = ProgramWindow(w);
            window->overlayAction().toggle();
            const FileDialogAnswer answer(profile);
            window->profilePanel().openAction().trigger();
            QCOMPARE(answer.otherBoxes, QStringList());
        }
        QCOMPARE(ConfigFiles(), QStringList{QStringLiteral("tn26-config/tn26-config.conf")});
        QSettings stored(configHome->filePath(QStringLiteral("tn26-config/tn26-config.conf")),
                         QSettings::IniFormat);
        // Read from the file as it stands, not from Qt's in-process copy of an earlier reading.
        stored.sync();
        QCOMPARE(stored.value(QStringLiteral("profiles/lastFolder")).toString(), profiles.path());

        const std::unique_ptr<ui::Form1> next = ProgramWindow(w);
        QVERIFY(!next->overlayAction().isChecked());
        const FileDialogAnswer answer(profile);
        next->profilePanel().openAction().trigger();
        QCOMPARE(answer.otherBoxes, QStringList());
        QCOMPARE(answer.openedIn, profiles.path());
    }
};

int main(int argc, char* argv[]) {
    QTemporaryDir config;
    configHome = &config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tn26-config"));
    WindowPreferencesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_preferences_test.moc"
