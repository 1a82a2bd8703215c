#include "overlay_renderer.h"

#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QTransform>
#include <algorithm>

#include "overlay_content.h"
#include "overlay_geometry.h"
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

QFont OverlayFont() {
    QFont font;
    font.setFamilies(kFontFamilies);
    font.setPixelSize(kGlyphPixels);
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace

OverlayRenderer::OverlayRenderer() : testCard_(TestCard()), font_(OverlayFont()) {}

QString OverlayRenderer::fontFamily() const {
    return QFontInfo(font_).family();
}

const QPainterPath& OverlayRenderer::glyph(QChar character) const {
    auto found = glyphs_.constFind(character);
    if (found != glyphs_.constEnd()) {
        return *found;
    }
    const QFontMetricsF metrics(font_);
    const QString text(character);
    QPainterPath path;
    path.addText(-metrics.horizontalAdvance(text) / 2, 0, font_, text);
    return *glyphs_.insert(character, path);
}

QImage OverlayRenderer::render(const protocol::SettingsModel& model, std::int32_t count,
                               const protocol::ClockReading& clock) const {
    const protocol::SettingsValues& values = model.values;
    const int cellWidth =
        kCellWidths[std::min<std::size_t>(values.charWidth, kCellWidths.size() - 1)];
    const double narrowing = static_cast<double>(cellWidth) / kCellWidths.front();
    const int rowPitch = kCellHeight + values.lineSpacing * kLineSpacingStep;
    const int left = kOriginX + values.horizontalShift * kHorizontalShiftStep;
    const int top = kOriginY + values.verticalShift * kVerticalShiftStep;
    const QFontMetricsF metrics(font_);
    const double baseline =
        (kCellHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();

    QPainterPath overlay;
    for (const OverlayLine& line : OverlayLines(model, count, clock)) {
        const double y = top + (line.row - 1) * rowPitch + baseline;
        for (int i = 0; i < line.text.size(); ++i) {
            const int cellLeft = left + (line.column - 1 + i) * cellWidth;
            if (cellLeft >= kFrameWidth) {
                break;  // clipped at the frame's edge, never wrapped
            }
            if (line.text[i].isSpace()) {
                continue;
            }
            const QTransform place(narrowing, 0, 0, 1, cellLeft + cellWidth / 2.0, y);
            overlay.addPath(place.map(glyph(line.text[i])));
        }
    }

    QImage picture = testCard_.copy();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(
        overlay, QPen(kOutline, 2 * kOutlinePixels, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(overlay, kFill);
    return picture;
}

bool WritePicture(const QImage& picture, const QString& path, QString* error) {
    QSaveFile file(path);
    QImageWriter writer(&file, "png");
    if (!file.open(QIODevice::WriteOnly) || !writer.write(picture) || !file.commit()) {
        if (error) {
            const QString reason = writer.error() != QImageWriter::UnknownError
                                       ? writer.errorString()
                                       : file.errorString();
            *error = QStringLiteral("cannot write the picture %1: %2").arg(path, reason);
        }
        return false;
    }
    return true;
}

}  // namespace preview
