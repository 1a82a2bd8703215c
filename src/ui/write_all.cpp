#include <QLineEdit>

#include "actions.h"
#include "box_value.h"
#include "control_table.h"
#include "editor_text.h"
#include "protocol/stored_text.h"
#include "show_comm_error.h"
#include "stored_file_messages.h"
#include "text_length.h"
#include "ui_Form1.h"

namespace ui {

namespace {

struct BoxCheck {
    QLineEdit* box;
    BoxConversion convert;
    QString emptyMessage;
    QString zeroMessage;
    QString negativeMessage;
};

// The first box that cannot be sent is reported and, for a zero, emptied; false then.
bool CheckBoxes(WindowContext& ctx) {
    const BoxCheck checks[] = {
        {ctx.ui.Text4, BoxToInt16, QStringLiteral(QT_TRANSLATE_NOOP("Message", "脉冲数不能为空")),
         QStringLiteral(QT_TRANSLATE_NOOP("Message", "脉冲数不能为0")), kPulsesNotNumeric},
        {ctx.ui.Text2, BoxToInt16,
         QStringLiteral(QT_TRANSLATE_NOOP("Message", "同步转动轮周长不能为空")),
         QStringLiteral(QT_TRANSLATE_NOOP("Message", "同步转动轮周长不能为0")),
         kCircumferenceNotNumeric},
        {ctx.ui.Text3, BoxToInt32, QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警值不能为空")),
         QStringLiteral(QT_TRANSLATE_NOOP("Message", "报警值不能为0")), kAlarmNotNumeric},
    };
    const QString title = kErrorTitle;
    for (const BoxCheck& check : checks) {
        switch (ReadBox(check.box->text(), check.convert).problem) {
            case BoxProblem::None:
                continue;
            case BoxProblem::Empty:
                ctx.messages.show(MessageIcon::Critical, title, check.emptyMessage);
                return false;
            case BoxProblem::Zero:
                ctx.messages.show(MessageIcon::Critical, title, check.zeroMessage);
                check.box->clear();
                return false;
            case BoxProblem::Negative:
                ctx.messages.show(MessageIcon::Critical, title, check.negativeMessage);
                return false;
        }
    }
    return true;
}

void StoreEditorText(WindowContext& ctx) {
    const std::string stored = protocol::EncodeStoredText(EditorText(ctx.ui).toStdU16String());
    // A text that cannot be stored is reported, but is no reason to keep it from the unit.
    StoreFile(ctx, storage::StoredFile::Text, QByteArray::fromStdString(stored));
}

}  // namespace

void WriteAllSettings(WindowContext& ctx) {
    const int error = ctx.unit.OpenPort();
    if (error != 0) {
        ShowCommError(ctx, error);
        return;
    }
    StoreEditorText(ctx);
    CheckTextLength(ctx);
    // A refused box leaves the port open; the next exchange or port choice closes it.
    if (!CheckBoxes(ctx)) {
        return;
    }
    ctx.unit.WriteAll(ModelFromWindow(ctx.ui));
}

}  // namespace ui
