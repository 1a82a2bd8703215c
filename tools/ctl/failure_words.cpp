/*
 * Fills the error code and message of a failed unit's report from its device::Outcome. The general
 * code and text are set first; a stop and some port errors then reword the message, while the code
 * stays as set, so scripts see the same code whatever the words.
 */
#include "failure_words.h"

#include "device/permission_advice.h"
#include "link/comm_errors.h"

namespace ctl {

namespace {

// What a unit stopped by a signal had received.
QString StoppedWords(const device::Outcome& outcome) {
    switch (outcome.delivered) {
        case device::Delivered::Nothing:
            return QStringLiteral("stopped: nothing reached the unit");
        case device::Delivered::TextOnly:
            return QStringLiteral("stopped: the text reached the unit, the settings did not");
        case device::Delivered::Everything:
            return QStringLiteral("stopped: everything reached the unit, unconfirmed");
    }
    // Reached only by a value outside the enumerators; the message is then empty.
    return {};
}

}  // namespace

void DescribeFailure(const Target& target, const device::Outcome& outcome,
                     const QString& tableSource, UnitReport& report) {
    report.error = QString::fromStdString(device::FailureCode(outcome));
    report.message = QString::fromStdString(device::FailureText(outcome));
    if (outcome.failure == device::Failure::Stopped) {
        report.message = StoppedWords(outcome);
        return;
    }
    // portError is looked at only when the port could not be opened; other failures keep the
    // general text.
    if (outcome.failure != device::Failure::PortNotOpened) {
        return;
    }
    switch (outcome.portError) {
        case seriallink::kNoSuchPort:
            // An empty device means that the target has no path to name, so the message gives the
            // COM name and the table's origin instead.
            if (target.device.isEmpty()) {
                report.message =
                    QStringLiteral(
                        "no such port: %1 is not in the COM table (from %2); 'tn26ctl ports' "
                        "lists the ports there are")
                        .arg(target.port, tableSource);
            } else {
                report.message =
                    QStringLiteral("no such port: %1 does not exist").arg(target.device);
            }
            break;
        case seriallink::kCommStateFailed:
            // Extends the general text set above instead of replacing it, so that text has to read
            // on after "DEVICE is".
            report.message = target.device + QStringLiteral(" is ") + report.message;
            break;
        case seriallink::kPermissionDenied:
            report.message = device::PermissionLineWords(device::ReadDeviceAccess(target.device));
            break;
        default:
            break;
    }
}

}  // namespace ctl
