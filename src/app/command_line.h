#pragma once

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>

namespace app {

// The window program's command line, answered before any display is needed: --help and --version
// print and end with 0, any other argument but one profile prints the usage and ends with 2.
// Nothing when the window is to be opened.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

// The profile the command line names for the window to open ("" for none).
QString ProfileArgument(const QStringList& arguments);

// Makes the application. Without a display to show the window on, says so in one line and ends
// the program with 1, where Qt would abort after lines of its own.
std::unique_ptr<QApplication> MakeApplication(int& argc, char* argv[]);

}  // namespace app
