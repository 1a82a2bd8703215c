#pragma once

#include "arguments.h"

namespace ctl {

// The commands that talk to units; each returns the exit status.
int WriteCommand(const Invocation& invocation);
int ReadCommand(const Invocation& invocation);
int VerifyCommand(const Invocation& invocation);
int CountCommand(const Invocation& invocation);
int PresetCommand(const Invocation& invocation);
int AlarmCommand(const Invocation& invocation);
// A command of one exchange and its words: its row's action.
int ActionCommand(const Invocation& invocation);

}  // namespace ctl
