/*
 * Builds the application window in a temporary folder and drives it as a user would, so that tests
 * can look at controls, files and messages afterwards. Ports and options are set on the fixture
 * first; create() then turns them into a form, load() and start() carry it through loading and the
 * start-up tick. Settings controls are found by field key through the same field table that the
 * protocol code declares. A broken precondition stops the whole test program through qFatal
 * instead of returning an error.
 */
#include "window_fixture.h"

#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>
#include <string>

#include "protocol/settings_fields.h"
#include "sim/pseudo_terminal.h"
#include "support/exchange_wait.h"
#include "ui/controls/control_table.h"
#include "ui/program/fonts.h"

namespace testsupport {

Pty::Pty() {
    std::string slavePath;
    master_ = sim::OpenPseudoTerminal(slavePath);
    // Throwing from the constructor means the destructor does not run, so the negative descriptor
    // is never passed to close().
    if (master_ < 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    slavePath_ = QString::fromStdString(slavePath);
}

Pty::~Pty() {
    ::close(master_);
}

WindowFixture::WindowFixture() {
    ui::InstallSongTiSubstitutes();
}

WindowFixture::~WindowFixture() {
    // The form was given the sink, the clock and the folder's path, so it goes first, while those
    // members still exist.
    form.reset();
}

void WindowFixture::writeFile(const QString& name, const QByteArray& content) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

QByteArray WindowFixture::fileContent(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // Any failure to open gives this marker; an empty file gives an empty array, so the two
        // stay distinguishable.
        return "<missing>";
    }
    return file.readAll();
}

QStringList WindowFixture::files() const {
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

// Call before create(), which builds the port table from `devices`. The map keeps the master end
// open; adding a number twice would replace, and so close, the earlier one.
void WindowFixture::addPort(int number) {
    auto pty = std::make_unique<Pty>();
    devices.append({number, pty->slavePath(), QStringLiteral("pseudo-terminal")});
    ptys[number] = std::move(pty);
}

void WindowFixture::addMissingPort(int number) {
    devices.append({number, path(QStringLiteral("no-such-tty%1").arg(number)), {}});
}

void WindowFixture::create(int startupDelayMs) {
    ui::Form1Options options;
    if (!portsFromFolder) {
        options.portTable = seriallink::PortTable(devices);
    }
    options.portMonitor = monitor;
    options.startupDelay = std::chrono::milliseconds(startupDelayMs);
    options.settlePause = settlePause;
    options.closeGrace = closeGrace;
    options.preferencesFile = preferencesDir.filePath(QStringLiteral("preferences.ini"));
    form = std::make_unique<ui::Form1>(dir.path(), sink, clock, options);
}

bool WindowFixture::load(int startupDelayMs) {
    create(startupDelayMs);
    return LoadWindow(*form);
}

void WindowFixture::start(int startupDelayMs) {
    if (!load(startupDelayMs)) {
        qFatal("the window found no port");
    }
    // This limit starts once loading has ended, so `startupDelayMs` has to leave room within it.
    if (!QTest::qWaitFor([this] { return form->startupDone(); }, 5000)) {
        qFatal("start-up did not end");
    }
}

namespace {

const protocol::SettingsField& FieldOf(std::string_view key) {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        if (field.key == key) {
            return field;
        }
    }
    // A string_view need not end in a null character, hence the explicit length.
    qFatal("no settings field has the key %.*s", static_cast<int>(key.size()), key.data());
}

// Entry 0 of a list stands for the field's low limit. With a low limit of 1, value 3 is entry 2,
// and index -1 (nothing chosen) reads back as 0.
int ListOffset(const protocol::SettingsField& field) {
    return static_cast<int>(protocol::LimitsOf(field).low);
}

}  // namespace

QComboBox& WindowFixture::list(std::string_view key) {
    QComboBox* list = ui::ListOf(ui(), FieldOf(key));
    if (list == nullptr) {
        qFatal("a box shows %.*s, not a list", static_cast<int>(key.size()), key.data());
    }
    return *list;
}

QLineEdit& WindowFixture::box(std::string_view key) {
    QLineEdit* box = ui::BoxOf(ui(), FieldOf(key));
    if (box == nullptr) {
        qFatal("a list shows %.*s, not a box", static_cast<int>(key.size()), key.data());
    }
    return *box;
}

void WindowFixture::set(std::string_view key, std::uint32_t value) {
    const protocol::SettingsField& field = FieldOf(key);
    if (QComboBox* list = ui::ListOf(ui(), field)) {
        list->setCurrentIndex(static_cast<int>(value) - ListOffset(field));
    } else {
        ui::BoxOf(ui(), field)->setText(QString::number(value));
    }
}

void WindowFixture::set(std::string_view key, const QString& text) {
    // Qt emits textChanged for setText(), but not textEdited, which is kept for the user's own
    // typing.
    box(key).setText(text);
}

std::int64_t WindowFixture::value(std::string_view key) {
    const protocol::SettingsField& field = FieldOf(key);
    if (QComboBox* list = ui::ListOf(ui(), field)) {
        return list->currentIndex() + ListOffset(field);
    }
    return ui::BoxOf(ui(), field)->text().toLongLong();
}

QString WindowFixture::text(std::string_view key) {
    const protocol::SettingsField& field = FieldOf(key);
    if (QComboBox* list = ui::ListOf(ui(), field)) {
        return list->currentText();
    }
    return ui::BoxOf(ui(), field)->text();
}

// Needs a form, so create() must have run.
QAbstractButton* WindowFixture::button(Button which) {
    switch (which) {
        case Button::Save:
            return &form->settingsPanel().saveButton();
        case Button::ReadBack:
            return &form->settingsPanel().readBackButton();
        case Button::Preset:
            return ui().Command2;
        case Button::Clear:
            return ui().Command3;
        case Button::ReadCount:
            return ui().Command4;
        case Button::SetAlarm:
            return ui().Command6;
        case Button::Query:
            return ui().Command7;
        case Button::Dump:
            return ui().Command1;
    }
    qFatal("a button without a name");
}

void WindowFixture::press(QAbstractButton* button) {
    // Directly connected slots run before click() returns, so an exchange they start is already
    // seen by the wait. A disabled button ignores the click.
    button->click();
    WaitForExchange(*form);
}

void WindowFixture::pressKey(Qt::Key key) {
    QTest::keyClick(form.get(), key);
    WaitForExchange(*form);
}

QList<Message> WindowFixture::takeMessages() {
    QList<Message> taken;
    // The swap leaves the sink empty, so a second call returns only what was shown in between.
    taken.swap(sink.messages);
    return taken;
}

// Zero or negative `times` gives an empty string.
QString Repeat(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

}  // namespace testsupport
