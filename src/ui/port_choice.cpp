/*
 * Fills the port and baud rate lists at start-up, restores the stored choices and applies what the
 * user picks. Filling and notes run with the list's signals blocked, so they do not count as a
 * choice. RestorePortChoice scans first and only then tries the stored port, because the name is
 * looked up in the list the scan has filled.
 */
#include "port_choice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "link/comm_errors.h"
#include "message_translation.h"
#include "program_settings.h"
#include "storage/quoted_line.h"
#include "stored_file_messages.h"
#include "ui/list_selection.h"
#include "ui/show_comm_error.h"
#include "ui_Form1.h"

namespace ui {

namespace {

constexpr int kDefaultBaudIndex = 5;  // 9600

using storage::StoredFile;

// Shows a note in place of an entry name; the list keeps its entries and no handler runs.
void ShowNote(QComboBox& list, const QString& note) {
    // Index -1 makes the combo box show its placeholder, here the note.
    const QSignalBlocker quiet(list);
    list.setPlaceholderText(TranslatedMessage(note));
    list.setCurrentIndex(-1);
}

// A missing file is created with the default. A file that was refused or holds no number also
// gives the default, but is left as it is. The index is not checked against the list here;
// RestoreBaudRate does that.
int StoredBaudIndex(ui::WindowContext& ctx) {
    const storage::ReadResult stored = LoadStoredFile(ctx, StoredFile::BaudIndex);
    if (stored.missing()) {
        StoreFile(ctx, StoredFile::BaudIndex,
                  storage::QuotedLine(QString::number(kDefaultBaudIndex)));
        return kDefaultBaudIndex;
    }
    bool isNumber = false;
    const int index =
        storage::FirstField(stored.content.value_or(QByteArray())).trimmed().toInt(&isNumber);
    return isNumber ? index : kDefaultBaudIndex;
}

}  // namespace

int PortNumberOfName(const QString& name) {
    const QString rest = name.mid(3);
    qsizetype digits = 0;
    // isDigit() also accepts digits of other scripts, which the limit of 128 keeps out. "COM12"
    // gives 12 and "COM3 x" gives 3; no digits, or a number too large for int, gives 0.
    while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128) {
        ++digits;
    }
    return rest.left(digits).toInt();
}

QList<int> ScanPorts(ui::WindowContext& ctx) {
    QComboBox& list = *ctx.ui.Combo1;
    {
        const QSignalBlocker quiet(list);
        list.clear();
    }
    const QList<int> found = ctx.unit.ScanPorts();
    const QSignalBlocker quiet(list);
    for (const int number : found) {
        list.addItem(QStringLiteral("COM%1").arg(number));
        if (const auto device = ctx.unit.portTable().device(number)) {
            list.setItemData(list.count() - 1, seriallink::PortToolTip(*device), Qt::ToolTipRole);
        }
    }
    // Adding the first entry to an empty combo box selects it, so the selection is taken back
    // while signals are still blocked.
    list.setCurrentIndex(-1);
    return found;
}

void PortChosen(ui::WindowContext& ctx, bool startupDone) {
    ctx.unit.ClosePort();
    QComboBox& list = *ctx.ui.Combo1;
    if (!list.currentText().isEmpty()) {
        ctx.unit.setPortNumber(PortNumberOfName(list.currentText()));
    } else {
        ui::SelectListEntry(list, 0);
    }
    // During start-up the stored name is not overwritten by selections the program makes itself.
    // The text is read again here, because the branch above may have selected the first entry.
    if (startupDone) {
        StoreFile(ctx, StoredFile::PortName, storage::QuotedLine(list.currentText()));
    }
}

void BaudChosen(ui::WindowContext& ctx) {
    const QComboBox& list = *ctx.ui.Combo22;
    const std::optional<storage::FileFailure> stored =
        storage::StoredFiles(ctx.programDir)
            .store(StoredFile::BaudIndex,
                   storage::QuotedLine(QString::number(list.currentIndex())));
    // One message: a port error before a store failure.
    if (const int error = ctx.unit.setSettings(list.currentText() + QStringLiteral(",n,8,1"))) {
        ui::ShowCommError(ctx, error);
    } else {
        ShowFileFailure(ctx, stored);
    }
}

void RestoreBaudRate(ui::WindowContext& ctx) {
    int index = StoredBaudIndex(ctx);
    // A stored number may lie outside the list, for example 99 or -1; the default entry then takes
    // its place.
    if (index < 0 || index >= ctx.ui.Combo22->count()) {
        index = kDefaultBaudIndex;
    }
    ui::SelectListEntry(*ctx.ui.Combo22, index);
}

bool RestorePortChoice(ui::WindowContext& ctx) {
    ctx.unit.ClosePort();
    if (ScanPorts(ctx).isEmpty()) {
        ShowNote(*ctx.ui.Combo1, kNoPortText);
        ctx.messages.show(ui::MessageIcon::None, kProgramTitle, kNoPortMessage);
        return false;
    }
    // Without the file, or with one refused, nothing is chosen yet: the first run's state.
    const storage::ReadResult stored = LoadStoredFile(ctx, StoredFile::PortName);
    if (!stored.content) {
        return true;
    }
    const QString name = storage::FirstField(*stored.content);
    ctx.unit.ClosePort();
    ctx.unit.setPortNumber(PortNumberOfName(name));
    QComboBox& list = *ctx.ui.Combo1;
    if (ctx.unit.OpenPort() == 0) {
        // MatchFixedString ignores case, so a stored "com3" finds "COM3".
        ui::SelectListEntry(list, list.findText(name, Qt::MatchFixedString));
    } else {
        ctx.unit.ClosePort();
        // The note must come second: it clears the selection, and selecting an entry afterwards
        // would cover it.
        ui::SelectListEntry(list, 0);
        ShowNote(list, kStoredPortMissingText);
    }
    return true;
}

}  // namespace ui
