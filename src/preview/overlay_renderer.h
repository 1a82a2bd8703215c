#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <cstdint>

#include "protocol/settings.h"
#include "protocol/settings_model.h"

namespace preview {

// Draws the PAL frame the unit puts out: a test card with the overlay over it, white characters
// with a dark outline in a CJK font found through fontconfig. Needs a QGuiApplication (the
// offscreen platform is enough, so no display is needed). Keeps the test card and the glyph
// outlines between pictures; one renderer per thread.
class OverlayRenderer {
  public:
    OverlayRenderer();

    QImage render(const protocol::SettingsModel& model, std::int32_t count,
                  const protocol::ClockReading& clock) const;

    // The family that fontconfig gave for the overlay font.
    QString fontFamily() const;

  private:
    const QPainterPath& glyph(QChar character) const;

    QImage testCard_;
    QFont font_;
    mutable QHash<QChar, QPainterPath> glyphs_;  // outline of each character, centred at x = 0
};

// Writes the picture as PNG; false with a reason that names the file on failure.
bool WritePicture(const QImage& picture, const QString& path, QString* error);

}  // namespace preview
