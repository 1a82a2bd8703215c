#pragma once

#include <QString>
#include <string>
#include <vector>

namespace device {

// A port that would not open, in every form the programs report it: the error number the link
// gives (link/comm_errors.h), the window's message (translated in the "Message" context), the
// command line's words and the stable code that scripts act on (docs/command-line.md lists them).
struct PortError {
    int number;
    const char* code;
    const char* windowText;
    std::string lineText;
};

// Every row: one for each error number the link gives.
const std::vector<PortError>& PortErrors();

// The row of an error number; none for a number the link never gives.
const PortError* FindPortError(int number);

// The window's message for an error number: its row's text, else the number itself ("8017").
QString PortErrorMessage(int number);

// The command line's words and code for an error number, with a number outside the table shown
// as itself.
std::string PortErrorText(int number);
std::string PortErrorCode(int number);

}  // namespace device
