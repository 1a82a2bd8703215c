#pragma once

#include <QStringList>
#include <vector>

namespace ui {

// The form names the Chinese serif face "宋体"; on systems without it, these installed faces
// stand in so that the labels and the editor still show Chinese.
void InstallSongTiSubstitutes();

// "宋体" and its stand-ins, in the order Qt takes the first the system has.
QStringList SongTiFamilies();

// The pixel sizes at which the face that stands for "宋体" carries bitmaps of its glyphs, drawn
// for those sizes by the face's makers (the Song-style faces have them for the small sizes).
// Asks the system (fontconfig and FreeType on Linux, GDI on Windows), not Qt, so that it runs on
// any thread before the application.
std::vector<int> SongTiBitmapSizes();

// The program's font: "宋体" at 9 points (with the stand-ins above) for every control. Where the
// face carries bitmaps at the size this screen draws it, they are drawn as they are, unsmoothed:
// sharper than smoothed outlines at that size, and much quicker to draw.
void UseProgramFont(const std::vector<int>& bitmapSizes);

}  // namespace ui
