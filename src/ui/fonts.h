#pragma once

namespace ui {

// The form names the Chinese serif face "宋体"; on systems without it, these installed faces
// stand in so that the labels and the editor still show Chinese.
void InstallSongTiSubstitutes();

}  // namespace ui
