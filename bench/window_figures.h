#pragma once

#include <QString>

// The window's figures:
//  1. the overlay area following a change of a list: the list set and the area repainted, median
//     (target: under 16 ms);
//  2. start-up to the first frame shown and peak memory of the tool's window (overlay area shown)
//     against a plain Qt window with one Chinese label, both programs in `programDir`, started in
//     turn the same way (targets: at most 1.3 times the time, at most 6 MB more).
// False when the figures could not be taken.
bool PrintWindowFigures(const QString& programDir);
