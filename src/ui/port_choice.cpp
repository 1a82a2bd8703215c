#include "port_choice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "link/port_scan.h"
#include "link/stored_file.h"
#include "operations/list_selection.h"
#include "operations/show_comm_error.h"
#include "program_settings.h"
#include "ui_Form1.h"

namespace ui {

namespace {

constexpr int kDefaultBaudIndex = 5;  // 9600

QString PortFile(const operations::WindowContext& ctx) {
    return seriallink::StoredFilePath(ctx.programDir, QStringLiteral("Com.TXT"));
}

QString BaudFile(const operations::WindowContext& ctx) {
    return seriallink::StoredFilePath(ctx.programDir, QStringLiteral("btl.dat"));
}

// Shows a note in place of an entry name; the list keeps its entries and no handler runs.
void ShowNote(QComboBox& list, const QString& note) {
    const QSignalBlocker quiet(list);
    list.setPlaceholderText(note);
    list.setCurrentIndex(-1);
}

int StoredBaudIndex(operations::WindowContext& ctx) {
    const QString path = BaudFile(ctx);
    if (!seriallink::PathExists(path)) {
        operations::ShowStoreFailure(
            ctx, seriallink::ReplaceStoredFile(
                     path, seriallink::QuotedLine(QString::number(kDefaultBaudIndex))));
        return kDefaultBaudIndex;
    }
    bool isNumber = false;
    const int index =
        seriallink::FirstField(seriallink::ReadStoredFile(path).value_or(QByteArray()))
            .trimmed()
            .toInt(&isNumber);
    return isNumber ? index : kDefaultBaudIndex;
}

}  // namespace

int PortNumberOfName(const QString& name) {
    const QString rest = name.mid(3);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128) {
        ++digits;
    }
    return rest.left(digits).toInt();
}

QList<int> ScanPorts(operations::WindowContext& ctx) {
    QComboBox& list = *ctx.ui.Combo1;
    {
        const QSignalBlocker quiet(list);
        list.clear();
    }
    const QList<int> found = seriallink::ScanPorts(ctx.port);
    const QSignalBlocker quiet(list);
    for (const int number : found) {
        list.addItem(QStringLiteral("COM%1").arg(number));
        if (const auto device = ctx.port.portTable().device(number)) {
            list.setItemData(list.count() - 1, seriallink::PortToolTip(*device), Qt::ToolTipRole);
        }
    }
    list.setCurrentIndex(-1);
    return found;
}

void PortChosen(operations::WindowContext& ctx, bool startupDone) {
    ctx.port.ClosePort();
    QComboBox& list = *ctx.ui.Combo1;
    if (!list.currentText().isEmpty()) {
        ctx.port.setPortNumber(PortNumberOfName(list.currentText()));
    } else {
        operations::SelectListEntry(list, 0);
    }
    if (startupDone) {
        operations::ShowStoreFailure(
            ctx, seriallink::ReplaceStoredFile(PortFile(ctx),
                                               seriallink::QuotedLine(list.currentText())));
    }
}

void BaudChosen(operations::WindowContext& ctx) {
    const QComboBox& list = *ctx.ui.Combo22;
    const seriallink::StoreResult stored = seriallink::ReplaceStoredFile(
        BaudFile(ctx), seriallink::QuotedLine(QString::number(list.currentIndex())));
    // One message: a port error before a store failure.
    if (const int error = ctx.port.setSettings(list.currentText() + QStringLiteral(",n,8,1"))) {
        operations::ShowCommError(ctx, error);
    } else {
        operations::ShowStoreFailure(ctx, stored);
    }
}

void RestoreBaudRate(operations::WindowContext& ctx) {
    int index = StoredBaudIndex(ctx);
    if (index < 0 || index >= ctx.ui.Combo22->count()) {
        index = kDefaultBaudIndex;
    }
    operations::SelectListEntry(*ctx.ui.Combo22, index);
}

bool RestorePortChoice(operations::WindowContext& ctx) {
    ctx.port.ClosePort();
    if (ScanPorts(ctx).isEmpty()) {
        ShowNote(*ctx.ui.Combo1, kNoPortText);
        ctx.messages.show(operations::MessageIcon::None, kProgramTitle, kNoPortMessage);
        return false;
    }
    const QString path = PortFile(ctx);
    if (!seriallink::PathExists(path)) {
        return true;
    }
    const QString name =
        seriallink::FirstField(seriallink::ReadStoredFile(path).value_or(QByteArray()));
    ctx.port.ClosePort();
    ctx.port.setPortNumber(PortNumberOfName(name));
    QComboBox& list = *ctx.ui.Combo1;
    if (ctx.port.OpenPort() == 0) {
        operations::SelectListEntry(list, list.findText(name, Qt::MatchFixedString));
    } else {
        ctx.port.ClosePort();
        operations::SelectListEntry(list, 0);
        ShowNote(list, kStoredPortMissingText);
    }
    return true;
}

}  // namespace ui
