/*
 * Draws the preview picture, lists the layout's warnings and shows how far a write has come. A
 * change marks the picture stale and asks for a repaint; the drawing itself waits until a paint or
 * a caller needs the picture. The first picture is the exception: it is made on a thread from
 * copies of the panel's state, then taken over on the window's thread. The change counter tells
 * whether that picture still matches the model, the count and the clock. One timer refreshes the
 * displayed time, another the time left of a write.
 */
#include "overlay_panel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "preview/overlay_cells.h"
#include "preview/overlay_geometry.h"
#include "ui/program/translation_contexts.h"

namespace ui {

namespace {

using preview::LayoutWarning;
using preview::OverlayItem;
using preview::PlacedItem;

constexpr int kPictureWidth = preview::geometry::kFrameWidth / OverlayPanel::kScale;
constexpr int kPictureHeight = preview::geometry::kFrameHeight / OverlayPanel::kScale;
// The picture follows the clock once a second; the time left of a write ten times a second.
constexpr int kSecondMs = 1000;
constexpr int kCountdownMs = 100;

// The literals are marked with QT_TRANSLATE_NOOP where they are used, so that Qt's tools can
// collect them, and are looked up here at run time. A text without a translation comes back
// unchanged.
QString Tr(const char* text) {
    return QCoreApplication::translate(kOverlayContext, text);
}

// The text lines share one item kind, so their name carries the line number; for the other kinds
// textLine is not read.
QString ItemName(const PlacedItem& item) {
    switch (item.item) {
        case OverlayItem::Time:
            return Tr(QT_TRANSLATE_NOOP("Overlay", "日期时间"));
        case OverlayItem::Value:
            return Tr(QT_TRANSLATE_NOOP("Overlay", "测量值"));
        case OverlayItem::Text:
            break;
    }
    return Tr(QT_TRANSLATE_NOOP("Overlay", "说明文字第%1行")).arg(item.textLine);
}

QString WarningText(const LayoutWarning& warning) {
    switch (warning.kind) {
        case LayoutWarning::Kind::Overlap:
            if (warning.firstColumn == warning.lastColumn) {
                // The two-value arg() fills %1 and %2 in one pass; each later arg() fills the
                // lowest number still open, so the order of the calls must follow the numbers.
                return Tr(QT_TRANSLATE_NOOP("Overlay", "%1与%2重叠：第%3行第%4列"))
                    .arg(ItemName(warning.other), ItemName(warning.item))
                    .arg(warning.item.row)
                    .arg(warning.firstColumn);
            }
            return Tr(QT_TRANSLATE_NOOP("Overlay", "%1与%2重叠：第%3行第%4至%5列"))
                .arg(ItemName(warning.other), ItemName(warning.item))
                .arg(warning.item.row)
                .arg(warning.firstColumn)
                .arg(warning.lastColumn);
        case LayoutWarning::Kind::Clipped:
            // An item below the last row is lost as a whole, so the row is named; one that runs
            // past the last column loses just its end, so the number of hidden characters is
            // given.
            if (warning.offRows) {
                return Tr(QT_TRANSLATE_NOOP("Overlay", "%1在第%2行，超出第%3行：不显示"))
                    .arg(ItemName(warning.item))
                    .arg(warning.item.row)
                    .arg(preview::geometry::kRows);
            }
            return Tr(QT_TRANSLATE_NOOP("Overlay", "%1超出第%2列：最后%3个字不显示"))
                .arg(ItemName(warning.item))
                .arg(preview::geometry::kColumns)
                .arg(warning.hidden);
        case LayoutWarning::Kind::Replaced:
            break;
    }
    return Tr(QT_TRANSLATE_NOOP("Overlay", "叠加器不能显示“%1”，显示为“%2”"))
        .arg(warning.character, warning.shownAs);
}

QString StepText(device::WriteStep step) {
    switch (step) {
        case device::WriteStep::SendingText:
            return Tr(QT_TRANSLATE_NOOP("Overlay", "正在发送说明文字"));
        case device::WriteStep::Pause:
            return Tr(QT_TRANSLATE_NOOP("Overlay", "等待叠加器存储文字"));
        case device::WriteStep::SendingSettings:
            return Tr(QT_TRANSLATE_NOOP("Overlay", "正在发送设置"));
        case device::WriteStep::AwaitingUnit:
            break;
    }
    return Tr(QT_TRANSLATE_NOOP("Overlay", "等待叠加器应答"));
}

}  // namespace

// The panel keeps a reference to the model, which must outlive it. ModelChanged() comes last
// because it fills the warnings label and requests the first paint.
OverlayPanel::OverlayPanel(const protocol::SettingsModel& model, device::ClockReader clock,
                           QWidget* parent)
    : QWidget(parent), model_(model), clock_(std::move(clock)), warnings_(this), progress_(this) {
    const int below = kMargin + kPictureHeight + kMargin;
    warnings_.setWordWrap(true);
    warnings_.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warnings_.setGeometry(kMargin, below, kPictureWidth, 72);
    // Two lines: a failure's likely cause may need them.
    progress_.setWordWrap(true);
    progress_.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progress_.setGeometry(kMargin, below + 74, kPictureWidth, 36);
    secondTick_.setInterval(kSecondMs);
    // With the time display off, the clock changes nothing in the picture, and the tick causes no
    // redraw.
    connect(&secondTick_, &QTimer::timeout, this, [this] {
        if (model_.values.timeDisplay != 0) {
            Invalidate();
        }
    });
    countdown_.setInterval(kCountdownMs);
    connect(&countdown_, &QTimer::timeout, this, &OverlayPanel::ShowTimeLeft);
    ModelChanged();
}

// Does nothing once a renderer exists or is being made, so showEvent() can call it whether or not
// the window did so earlier.
void OverlayPanel::Prepare() {
    if (renderer_ || warmingRenderer_.valid() || firstPicture_.valid()) {
        return;
    }
    // The font and the test card cost more than the rest of the window's start-up: made beside
    // it, they are ready when the area is shown.
    warmingRenderer_ = std::async(
        std::launch::async, [] { return std::make_unique<preview::OverlayRenderer>(kScale); });
}

QRect OverlayPanel::pictureRect() const {
    return {kMargin, kMargin, kPictureWidth, kPictureHeight};
}

void OverlayPanel::ModelChanged() {
    QStringList lines;
    for (const LayoutWarning& warning : preview::CheckLayout(model_)) {
        lines << WarningText(warning);
    }
    warnings_.setText(lines.join(u'\n'));
    Invalidate();
}

void OverlayPanel::ShowCount(std::int32_t count) {
    count_ = count;
    Invalidate();
}

// update() merely schedules a paint, so several changes in a row cost one drawing. The counter is
// compared for equality alone, to find out whether a picture made on the thread is out of date.
void OverlayPanel::Invalidate() {
    ++changes_;
    stale_ = true;
    update(pictureRect());
}

QStringList OverlayPanel::warnings() const {
    return warnings_.text().split(u'\n', Qt::SkipEmptyParts);
}

void OverlayPanel::Render() {
    // The reading is kept because a click is later matched against the lines drawn with this very
    // time, not the time of the click.
    shownClock_ = clock_();
    if (!renderer_) {
        // get() waits if the thread is still at work and leaves the future empty, so the renderer
        // is taken once and reused from then on.
        renderer_ = warmingRenderer_.valid() ? warmingRenderer_.get()
                                             : std::make_unique<preview::OverlayRenderer>(kScale);
    }
    picture_ = renderer_->render(model_, count_, shownClock_);
    stale_ = false;
}

// The renderer is kept in any case, the picture just when nothing changed meanwhile. Started at
// change 1 and followed by ShowCount(), the counter stands at 2: the picture is dropped, stale_
// stays true and picture() draws anew.
void OverlayPanel::TakeFirstPicture() {
    FirstPicture first = firstPicture_.get();
    renderer_ = std::move(first.renderer);
    if (first.changes == changes_) {
        picture_ = std::move(first.picture);
        shownClock_ = first.clock;
        stale_ = false;
    }
}

// Waits for the first picture if it is still being drawn, so a caller gets the current state
// rather than an empty image.
QImage OverlayPanel::picture() {
    if (firstPicture_.valid()) {
        TakeFirstPicture();
    }
    if (stale_) {
        Render();
    }
    return picture_;
}

void OverlayPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A wait of zero seconds just asks whether the thread is done; going straight to picture()
    // would block the window's thread until it is.
    if (firstPicture_.valid() &&
        firstPicture_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // The frame stays dark for the moment until its first picture is drawn.
        painter.fillRect(pictureRect(), Qt::black);
        return;
    }
    painter.drawImage(pictureRect(), picture());
}

void OverlayPanel::mousePressEvent(QMouseEvent* event) {
    // Relative to the picture's corner and later multiplied by kScale to reach frame pixels: a
    // click at (108, 58) in the panel is (100, 50) in the picture and (200, 100) in the frame.
    const QPoint at = event->position().toPoint() - pictureRect().topLeft();
    if (event->button() != Qt::LeftButton || !pictureRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The lines as the picture shows them, so that a click hits what the user sees.
    const auto item = preview::ItemAt(preview::OverlayLines(model_, count_, shownClock_),
                                      model_.values, at * kScale);
    if (item) {
        emit itemClicked(*item);
    }
}

void OverlayPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    secondTick_.start();
    // Later shows stop here: the renderer is already there or on its way, and paintEvent() does
    // the rest.
    if (renderer_ || firstPicture_.valid()) {
        return;
    }
    // The first picture, of the model as the window shows it now, is drawn on a thread while the
    // window paints its controls; the window's thread would otherwise set the font up for it.
    Prepare();
    // Model, count, clock reading and change number are copied on the window's thread, so the
    // drawing never reads members that the window may change meanwhile. The warming future moves
    // along, and its get() waits on the new thread instead of the window's.
    firstPicture_ = std::async(std::launch::async,
                               [this, warming = std::move(warmingRenderer_), model = model_,
                                count = count_, now = clock_(), changes = changes_]() mutable {
                                   FirstPicture first{warming.get(), QImage(), now, changes};
                                   first.picture = first.renderer->render(model, count, now);
                                   // Queued to the panel, which waits for this thread before it
                                   // goes. By name: nothing this thread makes is read on the
                                   // window's thread but the result it hands over.
                                   QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
                                   return first;
                               });
}

void OverlayPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    secondTick_.stop();
}

// Each step replaces the one before and restarts the stopwatch, since its time left counts from
// its own beginning. The text is set at once; the first tick comes 100 ms later.
void OverlayPanel::ShowProgress(const device::WriteProgress& progress) {
    step_ = progress;
    stepStarted_.start();
    countdown_.start();
    ShowTimeLeft();
}

// Clears the line under the picture, so a failure's cause has to be shown after this call, not
// before it.
void OverlayPanel::EndProgress() {
    step_.reset();
    countdown_.stop();
    progress_.clear();
}

void OverlayPanel::ShowFailureCause(device::Failure failure, int baud) {
    switch (failure) {
        case device::Failure::NoReply:
            progress_.setText(
                Tr(QT_TRANSLATE_NOOP("Overlay",
                                     "没有回应：请检查串口、波特率（%1）和叠加器的电源；"
                                     "不知道波特率时，用右键菜单中的“查找设备…”"))
                    .arg(baud));
            return;
        case device::Failure::BadCrc:
            progress_.setText(Tr(QT_TRANSLATE_NOOP(
                "Overlay", "校验错误：线路上有干扰或接触不良，请检查连线和接地")));
            return;
        case device::Failure::WrongReply:
            progress_.setText(Tr(QT_TRANSLATE_NOOP("Overlay",
                                                   "回应不对：串口上也许不是叠加器，或波特率（%1）"
                                                   "不对；可用右键菜单中的“查找设备…”"))
                                  .arg(baud));
            return;
        // These leave the line as it stands. They are listed rather than caught by a default, so
        // the compiler can warn when a new kind of failure is not handled.
        case device::Failure::None:
        case device::Failure::PortNotOpened:
        case device::Failure::Stopped:
        case device::Failure::StillTalking:
        case device::Failure::ConnectionClosed:
            return;
    }
}

QString OverlayPanel::progressText() const {
    return progress_.text();
}

void OverlayPanel::ShowTimeLeft() {
    if (!step_) {
        return;
    }
    // Held at zero when a step overruns its estimate. With 2500 ms left at the start and 700 ms
    // elapsed, the line shows 1.8 seconds.
    const double left =
        std::max<double>(0, static_cast<double>(step_->left.count() - stepStarted_.elapsed())) /
        1000;
    progress_.setText(Tr(QT_TRANSLATE_NOOP("Overlay", "%1，最多还需 %2 秒"))
                          .arg(StepText(step_->step))
                          .arg(left, 0, 'f', 1));
}

}  // namespace ui
