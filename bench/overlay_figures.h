#pragma once

#include <QString>

// The overlay picture's figures: the median time of one picture from the renderer, and the CPU
// share of the virtual unit's screen (tn26-sim --screen in `programDir`) while its count moves at
// 1000 pulses a second. False when the figures could not be taken.
bool PrintOverlayFigures(const QString& programDir);
