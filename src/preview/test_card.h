#pragma once

#include <QImage>

namespace preview {

// A neutral background of the frame's size divided by `scale`: colour bars at 75 % above a grey
// ramp. It holds no white, so white pixels in a picture are the overlay's.
QImage TestCard(int scale = 1);

}  // namespace preview
