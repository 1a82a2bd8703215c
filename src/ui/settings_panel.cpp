/*
 * Keeps model_ in step with the window's lists and boxes. A change in a watched control runs
 * Collect, which rebuilds the model from the window and emits modelChanged. The Show methods for
 * reported, profile and stored settings write to the controls, so their values reach the model by
 * the same path. The panel also marks the lists that belong to an item chosen in the picture, and
 * checks the number boxes before their values are sent.
 */
#include "settings_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>

#include "box_value.h"
#include "control_table.h"
#include "list_selection.h"
#include "numeric_fields.h"
#include "outcome_messages.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// In order: the conversion, the message for an empty box, the message for 0 and the message for
// other unusable input.
const BoxRule kPulsesRule{
    BoxToInt16, QStringLiteral(QT_TRANSLATE_NOOP("Message", "脉冲数不能为空")),
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "脉冲数不能为0")), kPulsesNotNumeric};
const BoxRule kCircumferenceRule{
    BoxToInt16, QStringLiteral(QT_TRANSLATE_NOOP("Message", "同步转动轮周长不能为空")),
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "同步转动轮周长不能为0")),
    kCircumferenceNotNumeric};
// How long the lists of an item chosen in the picture stay marked.
constexpr int kMarkMs = 2000;

// Ties a picture item to the field names by which ListOfField finds its two lists. A new item
// needs an entry in the table below, because ShowItemLists uses both lists.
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

const BoxRule kAlarmRule{BoxToInt32, QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警值不能为空")),
                         QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警值不能为0")),
                         kAlarmNotNumeric};

}  // namespace

SettingsPanel::SettingsPanel(Ui::Form1& ui, protocol::SettingsModel& model,
                             OutcomeMessages& messages, QObject* parent)
    : QObject(parent), ui_(ui), model_(model), messages_(messages) {
    // The form's frame etched, its caption set in the line, as the form was drawn. The built-in
    // style draws it with lines; the application's style may draw it from an image, whose
    // reading loads every image format plugin into the window's first paint.
    if (QStyle* etched = QStyleFactory::create(QStringLiteral("Windows"))) {
        // setStyle does not take ownership, so the frame is made the parent and the style is
        // deleted with it.
        etched->setParent(ui.Frame1);
        ui.Frame1->setStyle(etched);
    }
    WatchNumericField(*ui.Text2, NumericField::Circumference, messages);
    WatchNumericField(*ui.Text4, NumericField::Pulses, messages);
    WatchNumericField(*ui.Text3, NumericField::Alarm, messages);
    // Connected before Collect, so the unit labels are already right when modelChanged goes out.
    connect(ui.Combo16, &QComboBox::currentIndexChanged, this, &SettingsPanel::ShowRangeUnits);
    connect(ui.Combo2, &QComboBox::currentIndexChanged, this, [this](int row) {
        // A list without a selection reports -1, which has no meaning as an unsigned row. While
        // filling_ is set, the row comes from the program and not from the user, and is not
        // announced.
        if (row >= 0 && !filling_) {
            emit timeRowChosen(static_cast<std::uint8_t>(row), DeviceAddressOf(ui_));
        }
    });
    // Connected after the field checks, so that the model takes what a check leaves in the box.
    for (QComboBox* list : ui.Frame1->findChildren<QComboBox*>()) {
        connect(list, &QComboBox::currentIndexChanged, this, &SettingsPanel::Collect);
    }
    connect(ui.Combo16, &QComboBox::currentIndexChanged, this, &SettingsPanel::Collect);
    for (QLineEdit* box : {ui.Text2, ui.Text3, ui.Text4}) {
        connect(box, &QLineEdit::textChanged, this, &SettingsPanel::Collect);
    }
    markTime_.setSingleShot(true);
    markTime_.setInterval(kMarkMs);
    connect(&markTime_, &QTimer::timeout, this, &SettingsPanel::UnmarkLists);
    // Gives the model the window's initial values; nobody can be connected to this object yet, so
    // this first modelChanged goes unheard.
    Collect();
}

void SettingsPanel::Collect() {
    // The whole model is replaced below, and its text is carried over from the old one.
    const std::u16string text = model_.text;
    model_ = ModelFromWindow(ui_);
    model_.text = text;
    emit modelChanged();
}

void SettingsPanel::ShowItemLists(preview::OverlayItem item) {
    // Must come before the palettes are saved: with the same item chosen twice within the mark
    // time, the highlighted palette would otherwise be kept as the original.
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
        // Both roles are coloured because the style decides which of them fills a list.
        palette.setColor(QPalette::Button, mark);
        palette.setColor(QPalette::Base, mark);
        marked_[i]->setPalette(palette);
    }
    marked_.front()->setFocus(Qt::OtherFocusReason);
    // Starting a running timer begins its time again, so the newest mark gets the full 2000 ms.
    markTime_.start();
}

void SettingsPanel::UnmarkLists() {
    for (std::size_t i = 0; i < marked_.size(); ++i) {
        // Empty when nothing is marked, as on the first call from ShowItemLists.
        if (marked_[i]) {
            marked_[i]->setPalette(unmarkedPalettes_[i]);
        }
    }
    marked_ = {};
}

// Entry 0 means mm; other indexes, -1 included, show cm.
void SettingsPanel::ShowRangeUnits() {
    const QString unit =
        ui_.Combo16->currentIndex() == 0 ? QStringLiteral("mm") : QStringLiteral("cm");
    ui_.Label20->setText(unit);
    ui_.Label6->setText(unit);
    emit rangeUnitChanged(unit);
}

void SettingsPanel::SelectFirstRange() {
    SelectListEntry(*ui_.Combo16, 0);
}

void SettingsPanel::SelectDefaults(const protocol::SettingsModel& model) {
    SelectModelLists(ui_, model);
}

void SettingsPanel::ShowReported(const protocol::SettingsValues& values) {
    // Filling may change the time row; the flag stops that from emitting timeRowChosen, while
    // Collect still runs for the changed controls.
    filling_ = true;
    PutReportedSettings(ui_, values);
    filling_ = false;
}

void SettingsPanel::ShowProfile(const protocol::SettingsModel& model) {
    filling_ = true;
    PutProfileSettings(ui_, model);
    filling_ = false;
}

// Leaves filling_ alone, so a time row changed by the stored values is announced by timeRowChosen.
void SettingsPanel::ShowStored(const protocol::SettingsValues& values) {
    PutStoredSettings(ui_, values);
}

bool SettingsPanel::CheckBoxesForWrite() {
    // The chain stops at the first refused box, so one attempt complains about one box at most.
    return AcceptBox(*ui_.Text4, kPulsesRule, messages_) &&
           AcceptBox(*ui_.Text2, kCircumferenceRule, messages_) &&
           AcceptBox(*ui_.Text3, kAlarmRule, messages_);
}

std::optional<std::uint32_t> SettingsPanel::AlarmToSend() {
    // A copy, because CheckBoxesForWrite needs the zero message in kAlarmRule; this rule has no
    // words against 0.
    BoxRule rule = kAlarmRule;
    rule.zeroMessage.clear();
    const auto value = AcceptBox(*ui_.Text3, rule, messages_);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

QString SettingsPanel::circumferenceText() const {
    return ui_.Text2->text();
}

QAbstractButton& SettingsPanel::saveButton() {
    return *ui_.Command10;
}

QAbstractButton& SettingsPanel::readBackButton() {
    return *ui_.Command5;
}

}  // namespace ui
