#pragma once

// Figures of tn26ctl run as a program against twenty in-process virtual units on
// pseudo-terminals: write, read and verify of twenty units at once against one, and the peak
// resident memory of the program for twenty. False when one could not be measured.
bool PrintCtlFigures(const char* workDir);
