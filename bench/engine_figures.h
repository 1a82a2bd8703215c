#pragma once

// Figures of the engine against in-process virtual units on pseudo-terminals: the window's
// answer time while it waits for a silent unit, the exchange through the engine against a raw
// termios exchange, and twenty units written at once against one. False when one could not be
// measured.
bool PrintEngineFigures(const char* workDir);
