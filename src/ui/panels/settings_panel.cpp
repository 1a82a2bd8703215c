/*
 * Ties the form's lists and boxes to the window's settings model. A change in a control of the
 * field table, by the user or by one of the Show methods, runs Collect, which rebuilds the model
 * from the controls and announces it. The Show methods therefore write to controls and leave the
 * model to follow. Two of them raise filling_ meanwhile, which holds back the time-row signal but
 * not Collect.
 */
#include "settings_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>

#include "ui/controls/box_value.h"
#include "ui/controls/control_table.h"
#include "ui/controls/list_selection.h"
#include "ui/messages/outcome_messages.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// How long the lists of an item chosen in the picture stay marked.
constexpr int kMarkMs = 2000;

// Joins an overlay item to the field names of its two lists. ShowItemLists uses the lists it finds
// here at once, so an item needs an entry and both names must belong to list fields.
struct ItemLists {
    preview::OverlayItem item;
    const char* row;
    const char* column;
};
constexpr ItemLists kItemLists[] = {
    {preview::OverlayItem::Text, "text_row", "text_column"},
    {preview::OverlayItem::Time, "time_row", "time_column"},
    {preview::OverlayItem::Value, "value_row", "value_column"},
};

const protocol::SettingsField& kAlarm = protocol::SettingsFieldNamed("alarm_mm");

}  // namespace

// The form's widgets must exist already, since they are looked up and dereferenced here.
SettingsPanel::SettingsPanel(Ui::Form1& ui, protocol::SettingsModel& model,
                             OutcomeMessages& messages, QObject* parent)
    : QObject(parent),
      ui_(ui),
      rangeList_(*ListOfField(ui, "range")),
      timeRowList_(*ListOfField(ui, "time_row")),
      circumferenceBox_(*BoxOf(ui, protocol::SettingsFieldNamed("circumference_mm"))),
      alarmBox_(*BoxOf(ui, kAlarm)),
      circumferenceUnit_(*ui.Label6),
      alarmUnit_(*ui.Label20),
      saveButton_(*ui.Command10),
      readBackButton_(*ui.Command5),
      model_(model),
      messages_(messages) {
    // The form's frame etched, its caption set in the line, as the form was drawn. The built-in
    // style draws it with lines; the application's style may draw it from an image, whose
    // reading loads every image format plugin into the window's first paint.
    if (QStyle* etched = QStyleFactory::create(QStringLiteral("Windows"))) {
        // setStyle does not take ownership, so the frame is made the parent and deletes the style
        // with itself.
        etched->setParent(ui.Frame1);
        ui.Frame1->setStyle(etched);
    }
    // Filled before the connections below, so that the first index changes reach none of this
    // panel's slots.
    FillFieldLists(ui);
    connect(&rangeList_, &QComboBox::currentIndexChanged, this, &SettingsPanel::ShowRangeUnits);
    connect(&timeRowList_, &QComboBox::currentIndexChanged, this, [this](int row) {
        // An emptied list reports row -1, which the cast would turn into 255.
        if (row >= 0 && !filling_) {
            emit timeRowChosen(static_cast<std::uint8_t>(row), DeviceAddressOf(ui_));
        }
    });
    // Every control of the field table feeds the model; a box's check is connected first, so that
    // the model takes what the check leaves in the box.
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        // A field without a box is taken to have a list.
        if (QLineEdit* box = BoxOf(ui, field)) {
            WatchBox(*box, NumberBoxOf(field), messages);
            connect(box, &QLineEdit::textChanged, this, &SettingsPanel::Collect);
        } else {
            connect(ListOf(ui, field), &QComboBox::currentIndexChanged, this,
                    &SettingsPanel::Collect);
        }
    }
    markTime_.setSingleShot(true);
    markTime_.setInterval(kMarkMs);
    connect(&markTime_, &QTimer::timeout, this, &SettingsPanel::UnmarkLists);
    // No connected signal has run Collect yet, so the model is brought in step with the controls
    // once by hand.
    Collect();
}

// The whole model is replaced, so the text, which these controls do not hold, is carried across.
// It runs per changed control: a fill that changes three of them emits modelChanged three times,
// the first two with a partly filled model.
void SettingsPanel::Collect() {
    const std::u16string text = model_.text;
    model_ = ModelFromWindow(ui_);
    model_.text = text;
    emit modelChanged();
}

void SettingsPanel::ShowItemLists(preview::OverlayItem item) {
    // Must come before the palettes are saved. Otherwise an item chosen twice within the marking
    // time would have its marked colours saved as the normal ones, and the marks would stay.
    UnmarkLists();
    for (const ItemLists& lists : kItemLists) {
        if (lists.item != item) {
            continue;
        }
        marked_ = {ListOfField(ui_, lists.row), ListOfField(ui_, lists.column)};
    }
    for (std::size_t i = 0; i < marked_.size(); ++i) {
        unmarkedPalettes_[i] = marked_[i]->palette();
        QPalette palette = unmarkedPalettes_[i];
        const QColor mark = palette.color(QPalette::Highlight);
        palette.setColor(QPalette::Button, mark);
        palette.setColor(QPalette::Base, mark);
        marked_[i]->setPalette(palette);
    }
    marked_.front()->setFocus(Qt::OtherFocusReason);
    // Starting a running timer begins its full time anew.
    markTime_.start();
}

// Empty places are skipped and the array is cleared at the end, so a call with nothing marked does
// nothing.
void SettingsPanel::UnmarkLists() {
    for (std::size_t i = 0; i < marked_.size(); ++i) {
        if (marked_[i]) {
            marked_[i]->setPalette(unmarkedPalettes_[i]);
        }
    }
    marked_ = {};
}

// Only index 0 gives "mm"; a list with no selection, index -1, gives "cm".
void SettingsPanel::ShowRangeUnits() {
    const QString unit =
        rangeList_.currentIndex() == 0 ? QStringLiteral("mm") : QStringLiteral("cm");
    alarmUnit_.setText(unit);
    circumferenceUnit_.setText(unit);
    emit rangeUnitChanged(unit);
}

void SettingsPanel::SelectFirstRange() {
    SelectListEntry(rangeList_, 0);
}

// filling_ stays false here, so a time row that changes at start-up does emit timeRowChosen.
void SettingsPanel::SelectDefaults(const protocol::SettingsModel& model) {
    SelectModelLists(ui_, model);
}

// The flag works because the list's signal runs its slot directly, inside the Put call. Collect
// does not look at it, so the model still takes the reported values.
void SettingsPanel::ShowReported(const protocol::SettingsValues& values) {
    filling_ = true;
    PutReportedSettings(ui_, values);
    filling_ = false;
}

void SettingsPanel::ShowProfile(const protocol::SettingsModel& model) {
    filling_ = true;
    PutProfileSettings(ui_, model);
    filling_ = false;
}

// Unlike the two fills above it leaves filling_ alone, so a changed time row emits timeRowChosen.
void SettingsPanel::ShowStored(const protocol::SettingsValues& values) {
    PutStoredSettings(ui_, values);
}

void SettingsPanel::ShowTextPlace(int row, int column) {
    protocol::SettingsModel place = model_;
    // Out of the lists' reach, so that the lists stay as they are.
    constexpr int kNowhere = 0;
    // The range is tested before the cast: a row of 300 would otherwise wrap to 44 and could
    // select a real entry.
    place.textRow = static_cast<std::uint8_t>(row >= 1 && row <= 0xFF ? row : kNowhere);
    place.textColumn = static_cast<std::uint8_t>(column >= 1 && column <= 0xFF ? column : kNowhere);
    PutTextPlace(ui_, place);
}

// Stops at the first refused box, so at most one box is reported per call. Fields with a list are
// passed over.
bool SettingsPanel::CheckBoxesForWrite() {
    for (const protocol::SettingsField& field : protocol::kSettingsFields) {
        QLineEdit* box = BoxOf(ui_, field);
        if (box && !AcceptBox(*box, NumberBoxOf(field), messages_)) {
            return false;
        }
    }
    return true;
}

// Set on its own, the alarm is sent even when it is zero.
std::optional<std::uint32_t> SettingsPanel::AlarmToSend() {
    // The rule is a local copy, so dropping its words for zero does not touch the rule that
    // CheckBoxesForWrite builds for the same box.
    NumberBox rule = NumberBoxOf(kAlarm);
    rule.words.zero = nullptr;
    const auto value = AcceptBox(alarmBox_, rule, messages_);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

QString SettingsPanel::circumferenceText() const {
    return circumferenceBox_.text();
}

// setText raises textChanged, so the box's check and then Collect run as they do for typing.
void SettingsPanel::ShowCircumference(std::int64_t circumference) {
    circumferenceBox_.setText(QString::number(circumference));
}

QAbstractButton& SettingsPanel::saveButton() {
    return saveButton_;
}

QAbstractButton& SettingsPanel::readBackButton() {
    return readBackButton_;
}

}  // namespace ui
