#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <unordered_map>

#include "protocol/settings.h"
#include "protocol/settings_model.h"

namespace preview {

// Draws the PAL frame the unit puts out: a test card with the overlay over it, white characters
// with a dark outline in a CJK font found through fontconfig. Needs a QGuiApplication (the
// offscreen platform is enough, so no display is needed). Keeps the test card and each
// character's images between pictures, so a picture is mostly copying; one renderer per thread.
class OverlayRenderer {
  public:
    // Pictures of the frame's size divided by `scale`, drawn at that size (a smaller picture
    // costs neither the frame's memory nor a reduction of it).
    explicit OverlayRenderer(int scale = 1);

    QImage render(const protocol::SettingsModel& model, std::int32_t count,
                  const protocol::ClockReading& clock) const;

    // The family that fontconfig gave for the overlay font.
    QString fontFamily() const;

  private:
    // One character drawn once for one cell width: its dark outline and its white fill, each on
    // a transparent image that covers the cell and a margin around it.
    struct Sprites {
        QImage outline;
        QImage fill;
    };
    const Sprites& sprites(QChar character, int cellWidth) const;

    int scale_;
    QImage testCard_;
    QFont font_;
    double baseline_;                                       // from a cell's top
    mutable std::unordered_map<quint32, Sprites> sprites_;  // nodes stay put as it grows
};

// Writes the picture as PNG; false with a reason that names the file on failure.
bool WritePicture(const QImage& picture, const QString& path, QString* error);

}  // namespace preview
