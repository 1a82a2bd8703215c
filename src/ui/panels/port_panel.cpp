/*
 * Keeps the port list, the baud list and the line handed to the unit in step. A choice in either
 * list runs its handler, which updates the number or the rate and passes the resulting line on
 * through UseLine(). At start-up the rate has to be restored before the port, because the stored
 * port's line is built with it; the scan's result then arrives by signal. Changes made to the
 * lists by the panel itself block signals where the handlers must not run.
 */
#include "port_panel.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "device/unit.h"
#include "link/port_monitor.h"
#include "link/port_scan.h"
#include "link/port_table.h"
#include "link/port_tracker.h"
#include "ui/controls/list_selection.h"
#include "ui/messages/message_sink.h"
#include "ui/messages/outcome_messages.h"
#include "ui/window/window_files.h"
#include "ui_Form1.h"

namespace ui {

namespace {

constexpr int kDefaultBaudIndex = 5;  // 9600
// The scan leaves the port number at the last one it tried.
constexpr int kLastScannedPort = 20;

QString PortName(int number) {
    return QStringLiteral("COM%1").arg(number);
}

}  // namespace

// Stops at the first character that is no ASCII digit: "COM12 (USB)" gives 12. isDigit() alone
// would also accept the digits of other scripts. A name shorter than four characters leaves
// nothing to read and gives 0.
int PortNumberOfName(const QString& name) {
    const QString rest = name.mid(3);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128) {
        ++digits;
    }
    return rest.left(digits).toInt();
}

PortPanel::PortPanel(Ui::Form1& ui, device::Unit& unit, const WindowFiles& files,
                     OutcomeMessages& messages, QObject* parent)
    : QObject(parent),
      portList_(*ui.Combo1),
      baudList_(*ui.Combo22),
      unit_(unit),
      files_(files),
      messages_(messages) {
    connect(&portList_, &QComboBox::currentIndexChanged, this, &PortPanel::PortChosen);
    connect(&baudList_, &QComboBox::currentIndexChanged, this, &PortPanel::BaudChosen);
    connect(&unit, &device::Unit::portsScanned, this, &PortPanel::PortsScanned);
    // The list takes its rate from "btl.dat" only; the user reads here how to change it.
    baudList_.setToolTip(MessageWords(QT_TRANSLATE_NOOP(
        "Message",
        "波特率取自程序目录中的“btl.dat”；不知道叠加器的波特率时，用右键菜单中的“查找设备…”"
        "（Ctrl+F）找到它并保存")));
}

void PortPanel::RememberChoices() {
    remember_ = true;
}

void PortPanel::Enable() {
    portList_.setEnabled(true);
}

// The line is looked up in the unit's port table, so this must run again after a change of the
// table as well as of the number or the rate.
void PortPanel::UseLine() {
    unit_.setLine(seriallink::LineOf(unit_.portTable(), number_, baudRate_));
}

// Shows a note in place of an entry name; the list keeps its entries and no handler runs.
void PortPanel::ShowSkippedLines(const QList<seriallink::PortsFileProblem>& skipped) {
    if (skipped.isEmpty()) {
        return;
    }
    QStringList lines{
        MessageWords(QT_TRANSLATE_NOOP("Message", "“ports.txt”中以下各行无法识别，已跳过："))};
    for (const seriallink::PortsFileProblem& problem : skipped) {
        lines << MessageWords(QT_TRANSLATE_NOOP("Message", "第%1行：%2"))
                     .arg(problem.line)
                     .arg(problem.text);
    }
    portList_.setToolTip(lines.join(QLatin1Char('\n')));
}

void PortPanel::ShowNote(const QString& note) {
    QComboBox& list = portList_;
    // Without the blocker, clearing the selection would run PortChosen(), which closes the port
    // and moves an empty list choice to the first entry. The placeholder shows just while no entry
    // is selected.
    const QSignalBlocker quiet(list);
    list.setPlaceholderText(MessageWords(note));
    list.setCurrentIndex(-1);
}

void PortPanel::PortChosen() {
    unit_.closePort();
    QComboBox& list = portList_;
    if (!list.currentText().isEmpty()) {
        number_ = PortNumberOfName(list.currentText());
        UseLine();
    } else {
        SelectListEntry(list, 0);
    }
    if (remember_) {
        // The text is read again here, since the branch above may have moved the list to its first
        // entry.
        messages_.ShowFileFailure(files_.storePortName(list.currentText()));
    }
}

void PortPanel::BaudChosen() {
    const QComboBox& list = baudList_;
    const std::optional<storage::FileFailure> stored = files_.storeBaudIndex(list.currentIndex());
    baudRate_ = list.currentText().toInt();
    UseLine();
    // Shown last, so the new rate is already with the unit even if it could not be stored.
    messages_.ShowFileFailure(stored);
}

QList<int> PortPanel::listedPorts() const {
    QList<int> numbers;
    for (int i = 0; i < portList_.count(); ++i) {
        numbers << PortNumberOfName(portList_.itemText(i));
    }
    return numbers;
}

void PortPanel::UseFound(int number, int baud) {
    const int rate = baudList_.findText(QString::number(baud));
    const int port = portList_.findText(PortName(number));
    // Both entries are looked up before either is selected, so a missing port or rate cannot leave
    // half of the found pair chosen.
    if (rate < 0 || port < 0) {
        return;
    }
    SelectListEntry(baudList_, rate);
    SelectListEntry(portList_, port);
}

void PortPanel::RestoreBaudRate() {
    int index = kDefaultBaudIndex;
    const WindowFiles::BaudIndex stored = files_.baudIndex();
    if (stored.missing) {
        messages_.ShowFileFailure(files_.storeBaudIndex(kDefaultBaudIndex));
    } else {
        index = stored.index.value_or(kDefaultBaudIndex);
    }
    // A stored index outside the list falls back as well: 12 in a list of ten entries becomes 5.
    if (index < 0 || index >= baudList_.count()) {
        index = kDefaultBaudIndex;
    }
    SelectListEntry(baudList_, index);
}

void PortPanel::SelectDesignPort() {
    SelectListEntry(portList_, 1);
}

void PortPanel::RestorePortChoice() {
    unit_.closePort();
    {
        // Emptying the list changes its selection, which must not count as the user's choice.
        const QSignalBlocker quiet(portList_);
        portList_.clear();
    }
    storedName_ = files_.portName();
    std::optional<seriallink::LineSettings> stored;
    if (storedName_) {
        // Without a stored name the scan gets no line to try. The name stays in storedName_ for
        // PortsScanned().
        stored = seriallink::LineOf(unit_.portTable(), PortNumberOfName(*storedName_), baudRate_);
    }
    unit_.scanPorts(stored);
}

void PortPanel::PortsScanned(const QList<int>& found, std::optional<int> storedOpenError) {
    QComboBox& list = portList_;
    {
        const QSignalBlocker quiet(list);
        for (const int number : found) {
            // An adapter may have come (it is listed already) or gone during the scan.
            const auto device = unit_.portTable().device(number);
            if (!device || list.findText(PortName(number)) >= 0) {
                continue;
            }
            list.addItem(PortName(number));
            list.setItemData(list.count() - 1, seriallink::PortToolTip(*device), Qt::ToolTipRole);
        }
        // Qt may select an entry by itself when an empty list is filled; this undoes it, so the
        // list starts with no port chosen.
        list.setCurrentIndex(-1);
    }
    number_ = kLastScannedPort;
    UseLine();
    if (found.isEmpty()) {
        ShowNote(kNoPortText);
        messages_.ShowNoPort(seriallink::ExplainNoPort(unit_.portTable()));
        emit portsRestored(false);
        return;
    }
    if (storedName_ && storedOpenError) {
        number_ = PortNumberOfName(*storedName_);
        UseLine();
        // Zero means the stored port was opened. The name is then matched without regard to case,
        // so a stored "com3" finds "COM3".
        if (*storedOpenError == 0) {
            // Not among the entries: the port stays open with the stored number.
            SelectListEntry(list, list.findText(*storedName_, Qt::MatchFixedString));
        } else {
            unit_.closePort();
            SelectListEntry(list, 0);
            // The note comes after the selection and blocks signals, so it hides the first entry
            // without running the handler again.
            ShowNote(kStoredPortMissingText);
        }
    }
    emit portsRestored(true);
}

void PortPanel::FollowAdapters(seriallink::PortMonitor& monitor) {
    tracker_ = new seriallink::PortTracker(unit_.portTable(), monitor, this);
    connect(tracker_, &seriallink::PortTracker::portAppeared, this, &PortPanel::PortAppeared);
    connect(tracker_, &seriallink::PortTracker::portDisappeared, this, &PortPanel::PortDisappeared);
}

void PortPanel::PortAppeared(const seriallink::PortDevice& device) {
    // The unit needs the new table first, because UseLine() at the end looks the port up in it.
    unit_.setPortTable(tracker_->table());
    QComboBox& list = portList_;
    const QSignalBlocker quiet(list);
    int at = list.findText(PortName(device.number));
    if (at < 0) {
        at = 0;
        // Finds the place that keeps the list in ascending order: port 5 goes between 3 and 7, at
        // index 1. A port already listed just gets a new tooltip.
        while (at < list.count() && PortNumberOfName(list.itemText(at)) < device.number) {
            ++at;
        }
        list.insertItem(at, PortName(device.number));
    }
    list.setItemData(at, seriallink::PortToolTip(device), Qt::ToolTipRole);
    // The port in use is back under its number: it is shown as chosen again.
    if (list.currentIndex() < 0 && device.number == number_) {
        list.setCurrentIndex(at);
    }
    UseLine();
}

void PortPanel::PortDisappeared(const seriallink::PortDevice& device) {
    unit_.setPortTable(tracker_->table());
    QComboBox& list = portList_;
    const int at = list.findText(PortName(device.number));
    if (at >= 0) {
        // Asked before the removal, which shifts the indexes and can make Qt select a neighbour.
        const bool inUse = at == list.currentIndex();
        const QSignalBlocker quiet(list);
        list.removeItem(at);
        if (inUse) {
            list.setPlaceholderText(PortName(device.number));
            // number_ keeps its value, which is how PortAppeared() recognises the port when it
            // returns.
            list.setCurrentIndex(-1);
        }
    }
    UseLine();
}

void PortPanel::FallBackToFirstPort() {
    SelectListEntry(portList_, 0);
}

}  // namespace ui
