#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "support/locked_folder.h"
#include "support/window_fixture.h"
#include "ui/panels/file_chooser.h"
#include "ui/panels/profile_panel.h"
#include "ui/program/preferences_file.h"

using Window = testsupport::WindowFixture;

namespace {

// The user's configuration folder of this test, set before anything reads it.
QTemporaryDir* configHome = nullptr;

// Answers every question for a file with `path`, noting the folder each was asked in.
class AnsweringChooser : public ui::FileChooser {
  public:
    explicit AnsweringChooser(QString path) : path_(std::move(path)) {}
    QString ChooseToOpen(QWidget&, const ui::FileQuestion& question) override {
        askedIn << question.folder;
        return path_;
    }
    QString ChooseToSave(QWidget&, const ui::FileQuestion& question, const QString&) override {
        askedIn << question.folder;
        return path_;
    }
    QStringList askedIn;

  private:
    QString path_;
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

QString PreferencesPath() {
    return configHome->filePath(QStringLiteral("tn26-config/tn26-config.conf"));
}

void WriteBytes(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window as the program makes it: its preferences where the program's name puts them.
std::unique_ptr<ui::Form1> ProgramWindow(Window& w, ui::FileChooser& files) {
    ui::Form1Options options;
    options.fileChooser = &files;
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
        AnsweringChooser chooser(profile);
        {
            const std::unique_ptr<ui::Form1> window = ProgramWindow(w, chooser);
            window->overlayAction().toggle();
            window->profilePanel().openAction().trigger();
        }
        QCOMPARE(ConfigFiles(), QStringList{QStringLiteral("tn26-config/tn26-config.conf")});
        QSettings stored(configHome->filePath(QStringLiteral("tn26-config/tn26-config.conf")),
                         QSettings::IniFormat);
        // Read from the file as it stands, not from Qt's in-process copy of an earlier reading.
        stored.sync();
        QCOMPARE(stored.value(QStringLiteral("profiles/lastFolder")).toString(), profiles.path());

        const std::unique_ptr<ui::Form1> next = ProgramWindow(w, chooser);
        QVERIFY(!next->overlayAction().isChecked());
        next->profilePanel().saveAction().trigger();
        QCOMPARE(chooser.askedIn.size(), 2);
        QCOMPARE(chooser.askedIn.last(), profiles.path());
    }

    // The preferences file has the stored files' rules: never written through a link, never read
    // past its limit, and a failure to store it said once.
    void aLinkInThePreferencesPlaceIsNotWrittenThrough() {
        Window w;
        w.addPort(1);
        const QString folder = configHome->filePath(QStringLiteral("tn26-config"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = PreferencesPath();
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("other.conf"));
        const QByteArray content("[overlay]\nshown=false\n");
        WriteBytes(target, content);
        QFile::remove(file);
        QVERIFY(QFile::link(target, file));
        const auto removeLink = qScopeGuard([&] { QFile::remove(file); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be stored in .*a symbolic"));
        QTest::failOnWarning(QRegularExpression("preferences"));
        AnsweringChooser chooser{QString()};
        const std::unique_ptr<ui::Form1> window = ProgramWindow(w, chooser);
        // Read through the link as any file a user keeps there.
        QVERIFY(!window->overlayAction().isChecked());
        window->overlayAction().toggle();
        window->overlayAction().toggle();
        QVERIFY(QFileInfo(file).isSymLink());
        QCOMPARE(ReadBytes(target), content);
    }

    void anOversizedFileIsLeftAloneAndTheDefaultsServe() {
        Window w;
        w.addPort(1);
        QVERIFY(QDir().mkpath(configHome->filePath(QStringLiteral("tn26-config"))));
        const QString file = PreferencesPath();
        const QByteArray content =
            "[overlay]\nshown=false\n" + QByteArray(ui::kPreferencesSizeLimit, '#') + '\n';
        WriteBytes(file, content);
        const auto removeFile = qScopeGuard([&] { QFile::remove(file); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preferences .* are not used"));
        QTest::failOnWarning(QRegularExpression("preferences"));
        AnsweringChooser chooser{QString()};
        const std::unique_ptr<ui::Form1> window = ProgramWindow(w, chooser);
        QVERIFY(window->overlayAction().isChecked());
        window->overlayAction().toggle();
        QCOMPARE(ReadBytes(file), content);
    }

    void aFolderThatTakesNoFileIsSaidOnce() {
        Window w;
        w.addPort(1);
        const QString folder = configHome->filePath(QStringLiteral("tn26-config"));
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(PreferencesPath());
        testsupport::LockedFolder locked(folder);
        if (!locked.locked()) {
            QSKIP("no folder can be locked against new files here");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preferences cannot be stored in"));
        QTest::failOnWarning(QRegularExpression("preferences"));
        AnsweringChooser chooser{QString()};
        const std::unique_ptr<ui::Form1> window = ProgramWindow(w, chooser);
        window->overlayAction().toggle();
        window->overlayAction().toggle();
        QVERIFY(!QFile::exists(PreferencesPath()));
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
