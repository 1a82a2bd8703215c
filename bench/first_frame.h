#pragma once

class QWidget;

namespace startup {

// Once the window's first frame has been painted and handed to the display, prints "frame" and
// the process's peak memory so far in kB on standard output and ends the application: the
// start-up figure's finishing line.
void ReportFirstFrame(QWidget& window);

}  // namespace startup
