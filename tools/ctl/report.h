#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace ctl {

// What one unit came to, in both output forms.
struct UnitReport {
    QString port;
    QStringList names;  // the -p names as given, for --json's "port" and "names"; else `port`
    QString device;
    bool ok = false;
    QString error;       // why it failed, as a stable code for scripts ("no_reply")
    QString message;     // why it failed, in words
    QString words;       // the human result ("written", "count 120"); a failure's own words, if any
    QJsonObject fields;  // what --json adds ("settings", "differences", "count")
    QByteArray document;  // a whole file the unit produced (read: its profile), if any
    QDateTime time;       // when it was read, for reports that repeat (count --watch)
};

enum class OutputForm {
    Lines,      // one human line per unit on standard output
    Documents,  // each unit's document on standard output, its line on standard error
    Json,       // one JSON object per unit on standard output, one line each
};

// Prints the reports and flushes standard output; false when the output could not be written
// (OutputError then says why).
bool PrintReports(const std::vector<UnitReport>& reports, OutputForm form);

// Flushes standard output; false when it, or an earlier write to it, failed. The first failure's
// reason is kept, as later calls (the event loop's) change errno.
bool FlushOutput();
// The errno of the first failed write of standard output, or 0.
int OutputError();

// The exit status for the reports: 0 when every unit succeeded, else 1.
int ExitStatus(const std::vector<UnitReport>& reports);

}  // namespace ctl
