/*
 * Paints seven colour bars over the upper two thirds of the frame and a grey ramp over the rest.
 * Coordinates are full frame pixels, and the painter's scale fits them to the smaller image.
 */
#include "test_card.h"

#include <QColor>
#include <QPainter>
#include <array>

#include "overlay_geometry.h"

namespace preview {

namespace {

constexpr int kBarLevel = 191;  // 75 % of full scale
constexpr int kRampDark = 16;
constexpr int kRampLight = 180;

}  // namespace

QImage TestCard(int scale) {
    using namespace geometry;
    // The new image's pixels are uninitialised; the bars and the ramp together cover them all.
    QImage card(kFrameWidth / scale, kFrameHeight / scale, QImage::Format_RGB32);
    QPainter painter(&card);
    painter.scale(1.0 / scale, 1.0 / scale);
    const std::array<QColor, 7> bars = {QColor(kBarLevel, kBarLevel, kBarLevel),
                                        QColor(kBarLevel, kBarLevel, 0),
                                        QColor(0, kBarLevel, kBarLevel),
                                        QColor(0, kBarLevel, 0),
                                        QColor(kBarLevel, 0, kBarLevel),
                                        QColor(kBarLevel, 0, 0),
                                        QColor(0, 0, kBarLevel)};
    const int barsHeight = kFrameHeight * 2 / 3;
    for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
        // 720 does not divide by 7, so both edges come from one formula: the first bars span 0 to
        // 102 and 102 to 205, without a gap, and the last ends at 720.
        const int left = kFrameWidth * i / static_cast<int>(bars.size());
        const int right = kFrameWidth * (i + 1) / static_cast<int>(bars.size());
        painter.fillRect(left, 0, right - left, barsHeight, bars[static_cast<std::size_t>(i)]);
    }
    for (int x = 0; x < kFrameWidth; ++x) {
        // Dividing by the width less one makes the last column reach 180 exactly, as the first is
        // 16.
        const int level = kRampDark + (kRampLight - kRampDark) * x / (kFrameWidth - 1);
        painter.fillRect(x, barsHeight, 1, kFrameHeight - barsHeight, QColor(level, level, level));
    }
    return card;
}

}  // namespace preview
