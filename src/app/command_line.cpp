#include "command_line.h"

#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace app {

namespace {

constexpr const char* kUsage =
    "Usage: tn26-config [--help | --version | PROFILE.json]\n"
    "Opens the window that configures a TN26 video character-overlay unit over a serial line.\n"
    "\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "  PROFILE.json  a profile opened in the window after start-up, as \"Open profile...\"\n"
    "\n"
    "The window is in English when the session's language is English (LANGUAGE, LC_ALL,\n"
    "LC_MESSAGES, LANG), in Chinese otherwise. See tn26-config(1).\n";

// Ends the program with `code` once the text is out; a text that could not be written fails.
int Printed(std::FILE* stream, int code) {
    // The flush comes first, since buffered text may fail only when it is really written; ferror
    // also catches an earlier failure. A usage error whose text is lost thus ends with 1, not 2.
    return std::fflush(stream) == 0 && !std::ferror(stream) ? code : 1;
}

// What Qt says while the application connects to the display, held until the connection is
// made: on failure only the program's one line is shown. Used before the application exists and
// never afterwards.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

QByteArray NoDisplayReason() {
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QByteArray reason = "no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset)";
    // A variable set to nothing counts as unset here.
    if (!x11.isEmpty() || !wayland.isEmpty()) {
        reason =
            "the display cannot be opened (DISPLAY=" + x11 + ", WAYLAND_DISPLAY=" + wayland + ")";
    }
    if (!platform.isEmpty()) {
        reason += ", QT_QPA_PLATFORM=" + platform;
    }
    return reason;
}

// Qt's own account of a platform plugin it could not find (a qt.conf or QT_PLUGIN_PATH that
// points elsewhere, a plugin not installed): that, not the display, is the cause then.
QByteArray MissingPluginReason() {
    static const QRegularExpression missing(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\" in \"([^\"]*)\""));
    for (const HeldMessage& message : heldMessages) {
        const QRegularExpressionMatch match = missing.match(message.text);
        if (match.hasMatch()) {
            return QStringLiteral(
                       "the Qt platform plugin \"%1\" could not be loaded: there is "
                       "none in the plugin folder \"%2\" (set by a qt.conf beside the "
                       "program or by QT_PLUGIN_PATH)")
                .arg(match.captured(1), match.captured(2))
                .toLocal8Bit();
        }
    }
    return {};
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray missingPlugin = MissingPluginReason();
        std::fprintf(
            stderr, "tn26-config: %s\n",
            missingPlugin.isEmpty() ? NoDisplayReason().constData() : missingPlugin.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, QByteArray(context.category), text});
}

}  // namespace

QString ProfileArgument(const QStringList& arguments) {
    return arguments.value(1) == QLatin1String("--") ? arguments.value(2) : arguments.value(1);
}

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    if (argc < 2) {
        return std::nullopt;
    }
    const char* argument = argv[1];
    if (argc == 2 && std::strcmp(argument, "--version") == 0) {
        std::puts("tn26-config " TN26_VERSION);
        return Printed(stdout, 0);
    }
    if (argc == 2 && (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return Printed(stdout, 0);
    }
    // One profile to open; "--" lets its name start with a dash.
    if ((argc == 2 && argument[0] != '-') || (argc == 3 && std::strcmp(argument, "--") == 0)) {
        return std::nullopt;
    }
    const char* unknown = argc == 2 ? argument : argv[2];
    std::fprintf(stderr, "tn26-config: unknown argument '%s'\n%s", unknown, kUsage);
    return Printed(stderr, 2);
}

std::unique_ptr<QApplication> MakeApplication(int& argc, char* argv[]) {
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Restored before the replay, so that messages logged from now on are not held.
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous(message.type, context, message.text);
    }
    return application;
}

}  // namespace app
