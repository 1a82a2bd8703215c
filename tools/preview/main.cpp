// tn26-preview: the overlay picture of the settings a first run holds, as a PNG, without a unit or
// a display. Profiles come with the command line program; this draws the window's defaults.
#include <QDateTime>
#include <QGuiApplication>
#include <QStringList>
#include <iostream>

#include "preview/clock_text.h"
#include "preview/overlay_renderer.h"
#include "protocol/settings_model.h"

namespace {

// Status for a wrong command line; a picture that cannot be written gives 1 instead.
constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: tn26-preview FILE.png [--count N] [--time \"YYYY-MM-DD hh:mm:ss\"] [--text TEXT]\n"
    "  the overlay picture of the default settings; TEXT (\\n between lines) at row 1, column 1\n";

int Usage(const QString& problem) {
    std::cerr << "tn26-preview: " << problem.toStdString() << "\n" << kUsage;
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object, which picks its platform when it is built. A
    // platform the user has chosen is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // fonts are all a picture needs
    }
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // Looked for ahead of the parsing, so help is given even when other arguments are wrong.
    if (arguments.contains(QStringLiteral("--help"))) {
        std::cout << kUsage;
        return 0;
    }
    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    std::int32_t count = 0;
    // The current time stands unless --time replaces it.
    protocol::ClockReading clock = preview::ClockReadingOf(QDateTime::currentDateTime());
    QString path;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        // Whatever does not begin with two dashes is the picture file, and there may be just one.
        if (!argument.startsWith(QStringLiteral("--"))) {
            if (!path.isEmpty()) {
                return Usage(QStringLiteral("one picture file only: ") + argument);
            }
            path = argument;
            continue;
        }
        if (arguments.isEmpty()) {
            return Usage(argument + QStringLiteral(" needs a value"));
        }
        // The value is taken whatever it looks like, so "--count -5" works.
        const QString value = arguments.takeFirst();
        if (argument == QStringLiteral("--count")) {
            bool ok = false;
            count = value.toInt(&ok);
            if (!ok) {
                return Usage(QStringLiteral("--count needs a 32-bit whole number: ") + value);
            }
        } else if (argument == QStringLiteral("--time")) {
            const auto parsed = preview::ParseClockText(value);
            if (!parsed) {
                return Usage(QStringLiteral("--time needs \"YYYY-MM-DD hh:mm:ss\": ") + value);
            }
            clock = *parsed;
        } else if (argument == QStringLiteral("--text")) {
            // The user types a backslash and an n; the model gets a carriage return and line feed.
            // "A\nB" so becomes two lines.
            model.text = QString(value)
                             .replace(QStringLiteral("\\n"), QStringLiteral("\r\n"))
                             .toStdU16String();
        } else {
            return Usage(QStringLiteral("unknown option: ") + argument);
        }
    }
    if (path.isEmpty()) {
        return Usage(QStringLiteral("the picture file is missing"));
    }
    QString error;
    // Reached only when all arguments were good, so a usage error leaves no file behind.
    if (!preview::WritePicture(preview::OverlayRenderer().render(model, count, clock), path,
                               &error)) {
        std::cerr << "tn26-preview: " << error.toStdString() << "\n";
        return 1;
    }
    return 0;
}
