/*
 * Turns the choices in Combo1 and Combo22 into the serial line the unit uses, and restores both at
 * start-up. A change in either list sets number_ or baudRate_, and UseLine hands the two to the
 * unit. Restoring the port takes two steps: RestorePortChoice starts a scan, and PortsScanned
 * fills the list when the unit reports back, then emits portsRestored. The baud rate has to be
 * restored before the port, because the scan tries the stored port with baudRate_.
 */
#include "port_panel.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "device/unit.h"
#include "link/port_scan.h"
#include "list_selection.h"
#include "message_translation.h"
#include "outcome_messages.h"
#include "ui_Form1.h"
#include "window_files.h"

namespace ui {

namespace {

constexpr int kDefaultBaudIndex = 5;  // 9600
// The scan leaves the port number at the last one it tried.
constexpr int kLastScannedPort = 20;

}  // namespace

int PortNumberOfName(const QString& name) {
    const QString rest = name.mid(3);
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, which the limit of 128 keeps out. "COM12"
    // gives 12, "COM7:" gives 7, and "COM" leaves nothing to convert and so gives 0.
    while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128) {
        ++digits;
    }
    return rest.left(digits).toInt();
}

PortPanel::PortPanel(Ui::Form1& ui, device::Unit& unit, const WindowFiles& files,
                     OutcomeMessages& messages, QObject* parent)
    : QObject(parent), ui_(ui), unit_(unit), files_(files), messages_(messages) {
    connect(ui.Combo1, &QComboBox::currentIndexChanged, this, &PortPanel::PortChosen);
    connect(ui.Combo22, &QComboBox::currentIndexChanged, this, &PortPanel::BaudChosen);
    connect(&unit, &device::Unit::portsScanned, this, &PortPanel::PortsScanned);
}

// Until this is called, PortChosen applies a port without storing its name, so selections made
// during start-up do not overwrite the remembered one.
void PortPanel::RememberChoices() {
    remember_ = true;
}

void PortPanel::Enable() {
    ui_.Combo1->setEnabled(true);
}

void PortPanel::UseLine() {
    unit_.setLine(seriallink::LineOf(unit_.portTable(), number_, baudRate_));
}

// Shows a note in place of an entry name; the list keeps its entries and no handler runs.
void PortPanel::ShowNote(const QString& note) {
    QComboBox& list = *ui_.Combo1;
    // Without the blocker, index -1 would run PortChosen, which answers an empty text by selecting
    // entry 0 and so would replace the note.
    const QSignalBlocker quiet(list);
    list.setPlaceholderText(TranslatedMessage(note));
    list.setCurrentIndex(-1);
}

void PortPanel::PortChosen() {
    unit_.ClosePort();
    QComboBox& list = *ui_.Combo1;
    if (!list.currentText().isEmpty()) {
        number_ = PortNumberOfName(list.currentText());
        UseLine();
    } else {
        SelectListEntry(list, 0);
    }
    if (remember_) {
        // The text is read again here because the fallback above may have changed the entry.
        messages_.ShowStoreFailure(files_.storePortName(list.currentText()));
    }
}

void PortPanel::BaudChosen() {
    const QComboBox& list = *ui_.Combo22;
    // The result is kept until the end so that the new speed is already in use when a failure is
    // told.
    const seriallink::StoreResult stored = files_.storeBaudIndex(list.currentIndex());
    baudRate_ = list.currentText().toInt();
    UseLine();
    messages_.ShowStoreFailure(stored);
}

void PortPanel::RestoreBaudRate() {
    int index = kDefaultBaudIndex;
    if (!files_.hasBaudIndex()) {
        messages_.ShowStoreFailure(files_.storeBaudIndex(kDefaultBaudIndex));
    } else {
        index = files_.baudIndex().value_or(kDefaultBaudIndex);
    }
    // Covers a stored number that does not fit the list: with n entries, 0 to n-1 are accepted.
    if (index < 0 || index >= ui_.Combo22->count()) {
        index = kDefaultBaudIndex;
    }
    SelectListEntry(*ui_.Combo22, index);
}

void PortPanel::SelectDesignPort() {
    SelectListEntry(*ui_.Combo1, 1);
}

void PortPanel::RestorePortChoice() {
    unit_.ClosePort();
    {
        // Clearing moves the index to -1, which would otherwise run PortChosen in the middle of
        // the restore.
        const QSignalBlocker quiet(*ui_.Combo1);
        ui_.Combo1->clear();
    }
    storedName_ = files_.portName();
    std::optional<seriallink::LineSettings> stored;
    if (storedName_) {
        stored = seriallink::LineOf(unit_.portTable(), PortNumberOfName(*storedName_), baudRate_);
    }
    unit_.ScanPorts(stored);
}

void PortPanel::PortsScanned(const QList<int>& found, std::optional<int> storedOpenError) {
    QComboBox& list = *ui_.Combo1;
    {
        // Adding to an empty list can make its first entry current, which would count as a choice
        // by the user.
        const QSignalBlocker quiet(list);
        for (const int number : found) {
            list.addItem(QStringLiteral("COM%1").arg(number));
            if (const auto device = unit_.portTable().device(number)) {
                list.setItemData(list.count() - 1, seriallink::PortToolTip(*device),
                                 Qt::ToolTipRole);
            }
        }
        list.setCurrentIndex(-1);
    }
    number_ = kLastScannedPort;
    UseLine();
    if (found.isEmpty()) {
        ShowNote(kNoPortText);
        messages_.ShowNoPort();
        emit portsRestored(false);
        return;
    }
    // Needs both a stored name and the scan's result for it; a result of 0 means that the port
    // opened.
    if (storedName_ && storedOpenError) {
        number_ = PortNumberOfName(*storedName_);
        UseLine();
        if (*storedOpenError == 0) {
            // Not among the entries: the port stays open with the stored number.
            SelectListEntry(list, list.findText(*storedName_, Qt::MatchFixedString));
        } else {
            unit_.ClosePort();
            // The note has to come last: it clears the shown entry, while a selection made after
            // it would hide it again.
            SelectListEntry(list, 0);
            ShowNote(kStoredPortMissingText);
        }
    }
    // True says that the scan found a port, even when the stored one is missing.
    emit portsRestored(true);
}

void PortPanel::FallBackToFirstPort() {
    SelectListEntry(*ui_.Combo1, 0);
}

}  // namespace ui
