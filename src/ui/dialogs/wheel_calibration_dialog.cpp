/*
 * Works out a measuring wheel's circumference from two counter readings, taken before and after
 * the wheel rolls a known distance. Start and Finish request a reading and note in awaiting_ which
 * one is due; the answer comes in through TakeOutcome, which keeps the first count in before_ and
 * hands the second to ShowResult. The calibration rests in found_ until Use passes its
 * circumference to the settings panel. Begin, an unreadable count and a new start count discard
 * it.
 */
#include "wheel_calibration_dialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "device/unit.h"
#include "protocol/settings_fields.h"
#include "ui/panels/settings_panel.h"
#include "ui/program/translation_contexts.h"

namespace ui {

namespace {

using protocol::CalibrationFailure;
using protocol::DistanceUnit;
using protocol::WheelCalibration;

// Callers wrap their literals in QT_TRANSLATE_NOOP because the translation tools collect literals
// and cannot follow the variable passed here.
QString Words(const char* source) {
    return QCoreApplication::translate(kCalibrationContext, source);
}

// Must keep the order of kDistanceUnitNames, as the list's index picks from this array: index 1
// shows "cm" and reads as Centimetres.
constexpr DistanceUnit kDistanceUnits[] = {DistanceUnit::Metres, DistanceUnit::Centimetres,
                                           DistanceUnit::Millimetres};
const char* const kDistanceUnitNames[] = {"m", "cm", "mm"};

QString Number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// "1003 mm", or "100 cm" where the circumference box holds centimetres.
QString FieldLength(double value, const WheelCalibration& r) {
    return Number(value, 0) + (r.mmPerUnit == 1 ? QStringLiteral(" mm") : QStringLiteral(" cm"));
}

QString ErrorWords(const WheelCalibration& r) {
    // Tested first because three decimals of a metre cannot show so little: 0.4 mm would read as
    // 0.000 m.
    if (std::abs(r.errorOver100mMm) < 0.5) {
        return Words(QT_TRANSLATE_NOOP("Calibration", "每100 m误差不到1 mm"));
    }
    // The wording carries the sign, so only the size is printed: -250 mm becomes 0.250 m counted
    // short.
    const QString metres = Number(std::abs(r.errorOver100mMm) / 1000, 3);
    return r.errorOver100mMm < 0
               ? Words(QT_TRANSLATE_NOOP("Calibration", "每100 m少计%1 m")).arg(metres)
               : Words(QT_TRANSLATE_NOOP("Calibration", "每100 m多计%1 m")).arg(metres);
}

QString FailureWords(const WheelCalibration& r) {
    // Without a default branch, a compiler that checks enum switches can point out a new failure
    // that has no words yet.
    switch (r.failure) {
        case CalibrationFailure::None:
            break;
        case CalibrationFailure::NoPulsesPerRevolution:
            return Words(QT_TRANSLATE_NOOP("Calibration", "脉冲数为0，无法算出周长"));
        case CalibrationFailure::NoPulses:
            return Words(QT_TRANSLATE_NOOP(
                "Calibration", "计数没有变化：请在“开始”与“完成”之间按计数方向滚动测量轮"));
        case CalibrationFailure::CountedBackwards:
            // The message already speaks of a decrease, so the sign is turned: -120 pulses reads
            // as 120.
            return Words(
                       QT_TRANSLATE_NOOP(
                           "Calibration",
                           "计数减少了%1，而计数方式为仅正向：其间计数被清零或预置过，请重新开始"))
                .arg(-r.pulses);
        case CalibrationFailure::CountWrapped:
            return Words(
                QT_TRANSLATE_NOOP("Calibration", "计数越过了32位计数范围的尽头：请清零后重新开始"));
        case CalibrationFailure::OutsideLimits:
            return Words(QT_TRANSLATE_NOOP("Calibration",
                                           "算得周长%1 mm，超出%2至%3：距离是否正确？"))
                .arg(Number(r.exactMm, 3), FieldLength(protocol::LowestCircumference(), r),
                     FieldLength(protocol::HighestCircumference(), r));
    }
    return {};
}

}  // namespace

WheelCalibrationDialog::WheelCalibrationDialog(QWidget& window, device::Unit& unit,
                                               const protocol::SettingsModel& model,
                                               SettingsPanel& settings)
    : QDialog(&window), unit_(unit), model_(model), settings_(settings) {
    setObjectName(QStringLiteral("wheelCalibrationDialog"));
    setWindowTitle(Words(QT_TRANSLATE_NOOP("Calibration", "校准测量轮")));
    setWindowModality(Qt::WindowModal);
    openAction_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "校准测量轮…")));
    // addAction leaves the ownership of the action where it was.
    window.addAction(&openAction_);
    connect(&openAction_, &QAction::triggered, this, &WheelCalibrationDialog::Begin);

    distanceBox_.setText(QStringLiteral("10"));
    for (const char* name : kDistanceUnitNames) {
        distanceUnitList_.addItem(QString::fromLatin1(name));
    }
    startButton_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "开始")));
    finishButton_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "完成")));
    useButton_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "使用此周长")));
    closeButton_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "关闭")));
    result_.setWordWrap(true);
    result_.setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_.setMinimumWidth(360);

    auto* distance = new QHBoxLayout;
    distance->addWidget(&distanceBox_);
    distance->addWidget(&distanceUnitList_);
    auto* form = new QFormLayout;
    form->addRow(Words(QT_TRANSLATE_NOOP("Calibration", "距离：")), distance);
    auto* steps = new QHBoxLayout;
    steps->addWidget(&startButton_);
    steps->addWidget(&finishButton_);
    auto* end = new QHBoxLayout;
    end->addStretch();
    end->addWidget(&useButton_);
    end->addWidget(&closeButton_);
    // Layouts made with new need no delete here: the form takes the distance row, this outer
    // layout takes the form and both button rows, and the dialog owns the outer one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(steps);
    layout->addWidget(&result_);
    layout->addLayout(end);

    connect(&startButton_, &QPushButton::clicked, this, &WheelCalibrationDialog::Start);
    connect(&finishButton_, &QPushButton::clicked, this, &WheelCalibrationDialog::Finish);
    connect(&useButton_, &QPushButton::clicked, this, &WheelCalibrationDialog::Use);
    connect(&closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Each opening starts afresh.
void WheelCalibrationDialog::Begin() {
    // With nothing awaited, an answer still under way from an earlier opening is not taken by
    // TakeOutcome. before_ can keep its old value, because Finish stays disabled until a new start
    // count has replaced it.
    awaiting_ = Reading::None;
    found_.reset();
    finishButton_.setEnabled(false);
    useButton_.setEnabled(false);
    result_.setText(Words(
        QT_TRANSLATE_NOOP("Calibration", "按“开始”读出计数，把测量轮滚过这段距离，再按“完成”。")));
    // open() returns at once, so the dialog goes on through button signals and calls of
    // TakeOutcome.
    open();
}

std::optional<double> WheelCalibrationDialog::DistanceOrSay() {
    // With no unit chosen the index is -1; raising it to 0 reads the distance in metres and keeps
    // the array access in bounds.
    const int unit = std::max(0, distanceUnitList_.currentIndex());
    const std::optional<double> mm = protocol::CalibrationDistanceMm(
        distanceBox_.text().trimmed().toStdString(), kDistanceUnits[unit]);
    if (!mm) {
        result_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "距离须为大于0的数，最多%1 m"))
                            .arg(protocol::kLongestCalibrationMm / 1000));
    }
    return mm;
}

void WheelCalibrationDialog::Start() {
    // The distance is checked first, so a refused one causes no exchange. awaiting_ changes only
    // after ask has accepted the request, so the outcome must be delivered after ask returns, or
    // it would not be recognised.
    if (DistanceOrSay() && unit_.ask(device::Exchange::ReadCount)) {
        awaiting_ = Reading::Start;
    }
}

void WheelCalibrationDialog::Finish() {
    // The distance is only tested for presence here; ShowResult reads it again, as the box can be
    // edited while the count is on its way.
    if (DistanceOrSay() && unit_.ask(device::Exchange::ReadCount)) {
        awaiting_ = Reading::Finish;
    }
}

void WheelCalibrationDialog::Use() {
    // found_ may hold a failed calibration, since ShowResult stores the result before it tests it.
    if (found_ && found_->ok()) {
        settings_.ShowCircumference(found_->circumference);
        accept();
    }
}

bool WheelCalibrationDialog::TakeOutcome(const device::Outcome& outcome) {
    if (awaiting_ == Reading::None || outcome.exchange != device::Exchange::ReadCount) {
        return false;
    }
    // Cleared before the count is examined, so one request takes one outcome even when the count
    // proves unreadable.
    const Reading reading = std::exchange(awaiting_, Reading::None);
    const std::optional<std::int64_t> count =
        outcome.ok() && outcome.countText ? protocol::CountValue(*outcome.countText) : std::nullopt;
    if (!count) {
        // A failed finish reading also gives up the start count: Finish is disabled, and the user
        // has to begin again with Start.
        found_.reset();
        finishButton_.setEnabled(false);
        useButton_.setEnabled(false);
        result_.setText(Words(QT_TRANSLATE_NOOP("Calibration", "未能读出计数：请重新按“开始”")));
        // An exchange that failed is reported as not taken, although the dialog has shown its
        // message; one that succeeded with an unreadable count is taken.
        return outcome.ok();
    }
    if (reading == Reading::Start) {
        before_ = *count;
        // A new start count makes the earlier result obsolete, so it can no longer be used.
        found_.reset();
        finishButton_.setEnabled(true);
        useButton_.setEnabled(false);
        // The typed distance and the unit go in with a single arg call, so a percent sign in the
        // typed text is not mistaken for a place to fill.
        result_.setText(
            Words(QT_TRANSLATE_NOOP("Calibration",
                                    "起始计数：%1。请把测量轮滚过%2 %3，然后按“完成”。"))
                .arg(*count)
                .arg(distanceBox_.text().trimmed(), distanceUnitList_.currentText()));
    } else {
        // Finish stays enabled and before_ is kept, so pressing it again measures from the same
        // start count.
        ShowResult(*count);
    }
    return true;
}

void WheelCalibrationDialog::ShowResult(std::int64_t after) {
    const std::optional<double> distanceMm = DistanceOrSay();
    if (!distanceMm) {
        return;
    }
    const protocol::SettingsValues& values = model_.values;
    // Choices are compared through the names of their positions, so no position number is fixed
    // here.
    const bool longRange = values.range == protocol::ChoicePosition("range", "10km");
    // The braced settings are matched by position, and the start count goes before the finish
    // count; swapping the two would turn a forward roll into a backward one.
    const WheelCalibration r = protocol::CalibrateWheel(
        *distanceMm,
        {values.pulses, values.circumference,
         values.direction == protocol::ChoicePosition("counting", "forward"), longRange ? 10 : 1},
        before_, after);
    found_ = r;
    useButton_.setEnabled(r.ok());
    if (!r.ok()) {
        result_.setText(FailureWords(r));
        return;
    }
    // arg fills the lowest places left: the pulses take %1, then the six texts of the second call
    // take %2 to %7 in order. A translation may move the places but must keep their numbers.
    QString text =
        Words(QT_TRANSLATE_NOOP("Calibration",
                                "计数脉冲：%1\n周长：%2（精确值 %3 mm）\n当前周长：%4，%5\n"
                                "分辨率：每个脉冲 %6 mm，一个脉冲使结果变化 %7 mm"))
            .arg(r.pulses)
            .arg(FieldLength(static_cast<double>(r.circumference), r), Number(r.exactMm, 3),
                 FieldLength(r.current, r), ErrorWords(r), Number(r.mmPerPulse, 3),
                 Number(r.resultStepMm, 3));
    // Few turns add a warning and do not count as a failure, so the circumference can still be
    // used.
    if (r.fewTurns) {
        // The turns are given to four significant digits: 1.23456 reads as 1.235.
        text += QStringLiteral("\n") +
                Words(QT_TRANSLATE_NOOP(
                          "Calibration",
                          "注意：测量轮只转了%1圈，少于%2圈，结果较粗；请滚过更长的距离。"))
                    .arg(QString::number(r.turns, 'g', 4))
                    .arg(protocol::kFewestSteadyTurns);
    }
    result_.setText(text);
}

}  // namespace ui
