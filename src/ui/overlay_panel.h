#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

#include "device/write_progress.h"
#include "message_sink.h"
#include "preview/layout_check.h"
#include "preview/overlay_content.h"
#include "preview/overlay_renderer.h"
#include "protocol/settings_model.h"

namespace ui {

// The area beside the settings: the picture of what the unit will show (the frame at half size)
// for the window's settings model, the count last read and the computer's clock; under it the
// layout's warnings and, while "保存设置" runs, its step and the time left. It reads the model
// and never changes it; the window tells it when the model changed.
class OverlayPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kScale = 2;  // frame pixels per pixel of the picture
    static constexpr int kMargin = 8;
    static constexpr int kWidth = 720 / kScale + 2 * kMargin;

    OverlayPanel(const protocol::SettingsModel& model, Clock& clock, QWidget* parent = nullptr);

    // Starts making the picture's renderer (font, test card, first glyphs) on a thread of its
    // own, so that it is ready by the first paint; without it the first picture makes it.
    void Prepare();
    // The model changed: the warnings follow now, the picture at its next paint.
    void ModelChanged();
    void ShowCount(std::int32_t count);
    // A step of a write begins; the time left counts down until the write ends.
    void ShowProgress(const device::WriteProgress& progress);
    void EndProgress();

    // The picture as it is shown, brought up to date.
    QImage picture();
    QStringList warnings() const;
    QString progressText() const;
    // Where the picture sits in the panel.
    QRect pictureRect() const;

  signals:
    // The user clicked a character of this item in the picture.
    void itemClicked(preview::OverlayItem item);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Render();
    void ShowTimeLeft();

    const protocol::SettingsModel& model_;
    Clock& clock_;
    // See Prepare(); taken by the first picture.
    std::future<std::unique_ptr<preview::OverlayRenderer>> warmingRenderer_;
    std::unique_ptr<preview::OverlayRenderer> renderer_;
    std::int32_t count_ = 0;
    protocol::ClockReading shownClock_{};
    QImage picture_;
    bool stale_ = true;
    QLabel warnings_;
    QLabel progress_;
    QTimer secondTick_;
    QTimer countdown_;
    std::optional<device::WriteProgress> step_;
    QElapsedTimer stepStarted_;
};

}  // namespace ui
