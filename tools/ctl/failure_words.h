#pragma once

#include <QString>

#include "device/outcome.h"
#include "report.h"
#include "targets.h"

namespace ctl {

// A failed unit's code and words into its report: the port-error table's, with the target named
// where it helps (a COM number not in the table, whose table came from `tableSource`).
void DescribeFailure(const Target& target, const device::Outcome& outcome,
                     const QString& tableSource, UnitReport& report);

}  // namespace ctl
