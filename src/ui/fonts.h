#pragma once

namespace ui {

// The form names the Chinese serif face "宋体"; on systems without it, these installed faces
// stand in so that the labels and the editor still show Chinese.
void InstallSongTiSubstitutes();

// The program's font: "宋体" at 9 points (with the stand-ins above) for every control.
void UseProgramFont();

}  // namespace ui
