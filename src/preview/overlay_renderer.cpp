/*
 * Draws the overlay over a test card and writes pictures as PNG. The renderer places the
 * characters from OverlayLines in the cells from CellRect, takes their images from a cache that
 * fills as new characters turn up, and lays them on a copy of the card in two passes. Coordinates
 * stay in full frame pixels, and the painter's scale does the reduction. WritePicture stands apart
 * from this and takes any image.
 */
#include "overlay_renderer.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>
#include <algorithm>
#include <vector>

#include "overlay_cells.h"
#include "overlay_content.h"
#include "overlay_geometry.h"
#include "storage/regular_file.h"
#include "test_card.h"

namespace preview {

namespace {

using namespace geometry;

// A bold sans face reads like a character generator's strokes on video; the Ming face is the
// fallback that the same dependency step installs.
const QStringList kFontFamilies = {QStringLiteral("Noto Sans CJK SC"),
                                   QStringLiteral("AR PL UMing CN")};
const QColor kFill(255, 255, 255);
const QColor kOutline(16, 16, 16);

// The size is set in pixels and not in points, so the glyph height does not depend on a screen's
// resolution.
QFont OverlayFont() {
    QFont font;
    font.setFamilies(kFontFamilies);
    font.setPixelSize(kGlyphPixels);
    font.setWeight(QFont::Bold);
    return font;
}

// Centres the font's ascent and descent in the cell and returns the distance from its top to the
// baseline: an ascent of 24 and a descent of 6 in a cell of 32 give 1 + 24 = 25.
double Baseline(const QFont& font) {
    const QFontMetricsF metrics(font);
    return (kCellHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

// Room around a cell for the outline and for strokes that reach past the cell.
constexpr int kSpriteMargin = kOutlinePixels + 4;

}  // namespace

// Members are initialised in the order of their declaration, so font_ must stay declared before
// baseline_, which is computed from it.
OverlayRenderer::OverlayRenderer(int scale)
    : scale_(scale), testCard_(TestCard(scale)), font_(OverlayFont()), baseline_(Baseline(font_)) {}

// The font itself only holds the families asked for; QFontInfo tells which one was matched.
QString OverlayRenderer::fontFamily() const {
    return QFontInfo(font_).family();
}

const OverlayRenderer::Sprites& OverlayRenderer::sprites(QChar character, int cellWidth) const {
    // The low 8 bits hold the cell width, which is at most 28, and the character sits above them:
    // "A" (0x41) at width 28 (0x1C) gives 0x411C.
    const quint32 key = (quint32{character.unicode()} << 8) | static_cast<quint32>(cellWidth);
    if (const auto found = sprites_.find(key); found != sprites_.end()) {
        return found->second;
    }
    const QString text(character);
    QPainterPath glyph;
    // Starting half an advance to the left puts the glyph's middle at x = 0, so the narrowing
    // below keeps it centred.
    glyph.addText(-QFontMetricsF(font_).horizontalAdvance(text) / 2, 0, font_, text);
    // The scaling applies to the path before the translation does. The font is sized for the
    // widest cell, so a cell of 22 squeezes the glyph to 22/28 of its width, and its height stays.
    const QTransform place =
        QTransform::fromTranslate(kSpriteMargin + cellWidth / 2.0, kSpriteMargin + baseline_)
            .scale(static_cast<double>(cellWidth) / kCellWidths.front(), 1);
    const QSize size(cellWidth + 2 * kSpriteMargin, kCellHeight + 2 * kSpriteMargin);
    auto draw = [&](auto paint) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, place.map(glyph));
        return image;
    };
    Sprites made;
    made.outline = draw([](QPainter& painter, const QPainterPath& path) {
        // A stroke lies half on either side of the path, so the pen is twice the outline's width.
        // The fill, drawn later, covers the inner half.
        painter.strokePath(
            path, QPen(kOutline, 2 * kOutlinePixels, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    });
    made.fill =
        draw([](QPainter& painter, const QPainterPath& path) { painter.fillPath(path, kFill); });
    return sprites_.emplace(key, std::move(made)).first->second;
}

QImage OverlayRenderer::render(const protocol::SettingsModel& model, std::int32_t count,
                               const protocol::ClockReading& clock) const {
    const protocol::SettingsValues& values = model.values;

    struct Placed {
        QPoint at;
        const Sprites* sprites;
    };
    // Collected first because the drawing below needs two passes. The sprite pointers stay valid
    // while later characters enter the cache, since an unordered_map does not move its elements
    // when it grows.
    std::vector<Placed> characters;
    for (const OverlayLine& line : OverlayLines(model, count, clock)) {
        for (int i = 0; i < line.text.size(); ++i) {
            // Clipped off the grid, never wrapped.
            if (!OnGrid(line.row, line.column + i) || line.text[i].isSpace()) {
                continue;
            }
            const QRect cell = CellRect(values, line.row, line.column + i);
            // The sprite begins one margin above and left of its cell, which puts the glyph back
            // inside the cell.
            characters.push_back({cell.topLeft() - QPoint(kSpriteMargin, kSpriteMargin),
                                  &sprites(line.text[i], cell.width())});
        }
    }

    // Drawing on a copy keeps the stored card free of characters for the next picture.
    QImage picture = testCard_.copy();
    QPainter painter(&picture);
    // The characters are placed in the frame's pixels and drawn reduced.
    painter.scale(1.0 / scale_, 1.0 / scale_);
    // Smoothing matters only for a reduced picture; at scale 1 the sprite pixels map one to one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1);
    // Every outline before any fill, so that no outline covers a neighbour's stroke.
    for (const Placed& character : characters) {
        painter.drawImage(character.at, character.sprites->outline);
    }
    for (const Placed& character : characters) {
        painter.drawImage(character.at, character.sprites->fill);
    }
    return picture;
}

// Encodes the whole PNG in memory first, so a failed encoding leaves the file at the path
// untouched. The error pointer may be null.
bool WritePicture(const QImage& picture, const QString& path, QString* error) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        if (error) {
            *error =
                QStringLiteral("cannot write the picture %1: %2").arg(path, writer.errorString());
        }
        return false;
    }
    // Through the one routine that writes no link and replaces nothing but a regular file.
    if (const std::optional<storage::FileFailure> failure =
            storage::ReplaceRegularFile(path, png)) {
        if (error) {
            *error = QStringLiteral("cannot write the picture %1: %2")
                         .arg(path, storage::EnglishReason(*failure));
        }
        return false;
    }
    return true;
}

}  // namespace preview
