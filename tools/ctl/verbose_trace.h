#pragma once

#include <QString>
#include <functional>

#include "device/line_trace.h"

namespace ctl {

// Marks the start that the trace's times count from; called first thing in main.
void StartTraceClock();

// The trace of -v: one line on standard error per event on the line: the milliseconds since the
// start, the unit (`who`, asked each time: detect changes its rate), what happened and the bytes
// in hex. Standard output is not touched.
device::LineTrace VerboseTrace(std::function<QString()> who);

// The trace line for an event, without the time: "sent 55 03 00 00 FF".
QString TraceWords(const device::LineEvent& event);

}  // namespace ctl
