#include <QPlainTextEdit>

#include "actions.h"
#include "control_table.h"
#include "protocol/settings.h"
#include "show_comm_error.h"
#include "stored_file_messages.h"
#include "ui_Form1.h"

namespace ui {

namespace {

using device::Exchange;
using device::Outcome;

struct OutcomeWords {
    Exchange exchange;
    QString success;
    QString failure;
};

// The acknowledged exchanges and the read-back: what the window says when they end.
const OutcomeWords kOutcomeWords[] = {
    {Exchange::WriteAll, QStringLiteral(QT_TRANSLATE_NOOP("Message", "设置成功")),
     QStringLiteral(QT_TRANSLATE_NOOP("Message", "设置失败"))},
    {Exchange::ReadBack, QStringLiteral(QT_TRANSLATE_NOOP("Message", "读出成功")),
     QStringLiteral(QT_TRANSLATE_NOOP("Message", "通信错误"))},
    {Exchange::ReadCount, QString(), QStringLiteral(QT_TRANSLATE_NOOP("Message", "读出失败"))},
    {Exchange::Preset, QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置成功")),
     QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置失败"))},
    {Exchange::Clear, QStringLiteral(QT_TRANSLATE_NOOP("Message", "清零成功")),
     QStringLiteral(QT_TRANSLATE_NOOP("Message", "清零失败"))},
    {Exchange::SetAlarm, QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置报警值成功")),
     QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置报警值失败"))},
};

const OutcomeWords* WordsFor(Exchange exchange) {
    for (const OutcomeWords& words : kOutcomeWords) {
        if (words.exchange == exchange) {
            return &words;
        }
    }
    return nullptr;
}

// The unit has the settings whether or not they can be remembered here: a file that cannot be
// replaced is reported and keeps the settings of the last successful write, and the success is
// still told.
void RememberSettings(WindowContext& ctx, const protocol::SettingsValues& values) {
    StoreFile(ctx, storage::StoredFile::Settings,
              QByteArray::fromStdString(protocol::StoredSettings(values)));
}

// Whatever came back, a time-out's empty text included.
void ShowDiagnostic(WindowContext& ctx, const Outcome& outcome) {
    const QString reply = QString::fromStdString(outcome.replyHex);
    if (outcome.exchange == Exchange::DiagnosticQuery) {
        ctx.messages.show(MessageIcon::Critical, QString(), reply);
    } else {
        ctx.ui.Text7->setPlainText(reply);
    }
}

}  // namespace

void ShowOutcome(WindowContext& ctx, const Outcome& outcome) {
    if (outcome.failure == device::Failure::PortNotOpened) {
        ShowCommError(ctx, outcome.portError);
        return;
    }
    const OutcomeWords* words = WordsFor(outcome.exchange);
    if (!words) {
        ShowDiagnostic(ctx, outcome);
        return;
    }
    if (!outcome.ok()) {
        ctx.messages.show(MessageIcon::Critical, QString(), words->failure);
        return;
    }
    switch (outcome.exchange) {
        case Exchange::WriteAll:
            RememberSettings(ctx, *outcome.settings);
            break;
        case Exchange::ReadBack:
            // The port is already closed, so the row preview the fill raises sends nothing.
            PutReportedSettings(ctx.ui, *outcome.settings);
            break;
        case Exchange::ReadCount:
            ctx.messages.show(MessageIcon::None, QString(),
                              QString::fromStdString(*outcome.countText));
            return;
        default:
            break;
    }
    ctx.messages.show(MessageIcon::None, QString(), words->success);
}

}  // namespace ui
