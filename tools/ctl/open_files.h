#pragma once

#include <QString>
#include <cstddef>

namespace ctl {

// Each unit keeps some descriptors open while it runs (its port, its thread's event wake-up);
// the program itself a few more. Measured with the units of the tests, with room to spare.
constexpr std::size_t kFilesPerUnit = 4;
constexpr std::size_t kFilesOfTheProgram = 48;

// Raises the soft limit of open files to the hard one; many units need many descriptors.
void RaiseOpenFileLimit();

// Empty when `units` fit within the limit of open files; else why not, with the limit, the count
// and what to do.
QString OpenFilesRefusal(std::size_t units);

}  // namespace ctl
