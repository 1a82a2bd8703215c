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

#include "device/computer_clock.h"
#include "device/outcome.h"
#include "device/write_progress.h"
#include "preview/layout_check.h"
#include "preview/overlay_content.h"
#include "preview/overlay_renderer.h"
#include "protocol/settings_model.h"
#include "ui/messages/message_sink.h"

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

    OverlayPanel(const protocol::SettingsModel& model, device::ClockReader clock,
                 QWidget* parent = nullptr);

    // Starts making the picture's renderer (font, test card) on a thread of its own; the first
    // picture is drawn there too, when the area is first shown. Without it the first picture
    // makes the renderer.
    void Prepare();
    // The model changed: the warnings follow now, the picture at its next paint.
    void ModelChanged();
    void ShowCount(std::int32_t count);
    // A step of a write begins; the time left counts down until the write ends.
    void ShowProgress(const device::WriteProgress& progress);
    void EndProgress();
    // Under the picture, after an exchange that failed: what most likely went wrong and what to
    // try, the line at `baud`; nothing for the other failures.
    void ShowFailureCause(device::Failure failure, int baud);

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
    // What the thread of the first picture hands over: the renderer, and the picture of the
    // model as it was after `changes` changes.
    struct FirstPicture {
        std::unique_ptr<preview::OverlayRenderer> renderer;
        QImage picture;
        protocol::ClockReading clock;
        unsigned changes = 0;
    };

    // The picture's content changed: drawn again at the next paint.
    void Invalidate();
    void Render();
    void TakeFirstPicture();
    void ShowTimeLeft();

    const protocol::SettingsModel& model_;
    device::ClockReader clock_;
    // See Prepare(); taken by the first picture.
    std::future<std::unique_ptr<preview::OverlayRenderer>> warmingRenderer_;
    std::future<FirstPicture> firstPicture_;
    std::unique_ptr<preview::OverlayRenderer> renderer_;
    unsigned changes_ = 0;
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
