#include "report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "storage/shown_text.h"

namespace ctl {

namespace {

// The port and device as given, and words that may quote them or what a server said: shown with
// their control and direction-changing characters escaped, in either form.
QByteArray HumanLine(const UnitReport& report) {
    QString line = report.time.isValid() ? report.time.toString(QStringLiteral("HH:mm:ss.zzz ")) +
                                               storage::ShownText(report.port)
                                         : storage::ShownText(report.port);
    // The device is left out when it would only repeat the port, as for a serial server named
    // directly.
    if (!report.device.isEmpty() && report.device != report.port) {
        line += QChar(u' ') + storage::ShownText(report.device);
    }
    // A failure the command put in words of its own (verify's differences) reads as those.
    line += QStringLiteral("  ") +
            storage::ShownText(report.ok || !report.words.isEmpty()
                                   ? report.words
                                   : QStringLiteral("failed: ") + report.message);
    return line.toUtf8() + '\n';
}

QByteArray JsonLine(const UnitReport& report) {
    QJsonObject object = report.fields;
    // The port as the user gave it, so that a script finds the report of each name it gave; the
    // COM number the name stands for beside it.
    const QStringList names = report.names.isEmpty() ? QStringList{report.port} : report.names;
    object.insert(QStringLiteral("port"), storage::ShownText(names.first()));
    if (names.size() > 1) {
        QJsonArray shown;
        for (const QString& name : names) {
            shown.append(storage::ShownText(name));
        }
        object.insert(QStringLiteral("names"), shown);
    }
    if (report.port != names.first()) {
        object.insert(QStringLiteral("com"), storage::ShownText(report.port));
    }
    object.insert(QStringLiteral("device"), storage::ShownText(report.device));
    object.insert(QStringLiteral("ok"), report.ok);
    if (report.time.isValid()) {
        object.insert(QStringLiteral("time"), report.time.toString(Qt::ISODateWithMs));
    }
    if (!report.ok) {
        object.insert(QStringLiteral("error"), report.error);
        object.insert(QStringLiteral("message"), storage::ShownText(report.message));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

int firstOutputError = 0;

// Notes the reason of a failed write of standard output, the first one only.
bool Kept(bool written) {
    if (!written && firstOutputError == 0) {
        firstOutputError = errno != 0 ? errno : EIO;
    }
    return written && firstOutputError == 0;
}

bool Put(std::FILE* stream, const QByteArray& bytes) {
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()),
                                     stream) == static_cast<std::size_t>(bytes.size());
    return stream != stdout || Kept(written);
}

}  // namespace

bool FlushOutput() {
    errno = 0;
    return Kept(std::fflush(stdout) == 0 && std::ferror(stdout) == 0);
}

int OutputError() {
    return firstOutputError;
}

bool PrintReports(const std::vector<UnitReport>& reports, OutputForm form) {
    for (const UnitReport& report : reports) {
        bool written = true;
        switch (form) {
            case OutputForm::Lines:
                written = Put(stdout, HumanLine(report));
                break;
            case OutputForm::Documents:
                written = FlushOutput();
                Put(stderr, HumanLine(report));
                written = written && Put(stdout, report.document);
                break;
            case OutputForm::Json:
                written = Put(stdout, JsonLine(report));
                break;
        }
        if (!written) {
            return false;
        }
    }
    return FlushOutput();
}

int ExitStatus(const std::vector<UnitReport>& reports) {
    return std::all_of(reports.begin(), reports.end(), [](const UnitReport& r) { return r.ok; })
               ? 0
               : 1;
}

}  // namespace ctl
