/*
 * Writes everything the window holds to the unit: first the overlay text, then the settings. The
 * text is also stored on disk, before the numeric boxes are checked, so a refused box does not
 * lose it. All exchanges share one opening of the port, and the pauses between them separate the
 * prelude, the text and the settings.
 */
#include <QComboBox>
#include <QLineEdit>
#include <thread>

#include "actions.h"
#include "box_value.h"
#include "editor_text.h"
#include "link/send_command.h"
#include "link/stored_file.h"
#include "open_port.h"
#include "protocol/command.h"
#include "protocol/stored_text.h"
#include "send_overlay_text.h"
#include "send_settings.h"
#include "settings_in_window.h"
#include "show_comm_error.h"
#include "text_length.h"
#include "ui_Form1.h"

namespace operations {

namespace {

// One numeric box with its conversion and the message for each way it can be refused.
struct BoxCheck {
    QLineEdit* box;
    BoxConversion convert;
    QString emptyMessage;
    QString zeroMessage;
    QString negativeMessage;
};

// The first box that cannot be sent is reported and, for a zero, emptied; false then.
bool CheckBoxes(WindowContext& ctx) {
    // The order decides which message appears when several boxes are wrong: pulses, then
    // circumference, then alarm.
    const BoxCheck checks[] = {
        {ctx.ui.Text4, BoxToInt16, QStringLiteral("脉冲数不能为空"),
         QStringLiteral("脉冲数不能为0"), kPulsesNotNumeric},
        {ctx.ui.Text2, BoxToInt16, QStringLiteral("同步转动轮周长不能为空"),
         QStringLiteral("同步转动轮周长不能为0"), kCircumferenceNotNumeric},
        {ctx.ui.Text3, BoxToInt32, QStringLiteral("报警值不能为空"),
         QStringLiteral("报警值不能为0"), kAlarmNotNumeric},
    };
    const QString title = kErrorTitle;
    for (const BoxCheck& check : checks) {
        switch (ReadBox(check.box->text(), check.convert).problem) {
            case BoxProblem::None:
                // This continues the for loop, not the switch, and moves on to the next box.
                continue;
            case BoxProblem::Empty:
                ctx.messages.show(MessageIcon::Critical, title, check.emptyMessage);
                return false;
            case BoxProblem::Zero:
                ctx.messages.show(MessageIcon::Critical, title, check.zeroMessage);
                // Only a zero is cleared; a negative or other refused entry stays for the user to
                // correct.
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
    ShowStoreFailure(ctx, seriallink::ReplaceStoredFile(
                              seriallink::StoredFilePath(ctx.programDir, QStringLiteral("end.txt")),
                              QByteArray::fromStdString(stored)));
}

}  // namespace

void WriteAllSettings(WindowContext& ctx) {
    if (!OpenPortOrReport(ctx)) {
        return;
    }
    // Done once the port is open but before any check, so the file takes the text even when
    // nothing is sent afterwards.
    StoreEditorText(ctx);
    // Its outcome does not stop the action here.
    CheckTextLength(ctx);
    // A refused box leaves the port open; the next exchange or port choice closes it.
    if (!CheckBoxes(ctx)) {
        return;
    }
    // The prelude announces the text and carries the unit's address in its last byte.
    seriallink::SendCommand(ctx.port, static_cast<std::uint8_t>(protocol::Command::TextPrelude),
                            0x00, 0x00, DeviceAddressOf(ctx.ui));
    // The unit gets this pause after the prelude, and another after the text, before more bytes
    // arrive.
    std::this_thread::sleep_for(ctx.settlePause);
    // The list positions go out counted from 1, so the first entry of Combo9 or Combo3 is sent as
    // 1. The text is read from the editor again, not from the stored file.
    SendOverlayText(ctx.port, static_cast<std::uint8_t>(protocol::Command::TextHeader),
                    static_cast<std::uint8_t>(ctx.ui.Combo9->currentIndex() + 1),
                    static_cast<std::uint8_t>(ctx.ui.Combo3->currentIndex() + 1),
                    DeviceAddressOf(ctx.ui), EditorText(ctx.ui).toStdU16String());
    std::this_thread::sleep_for(ctx.settlePause);
    // SendSettings shows the outcome itself and leaves the port open, so the close below serves
    // both success and failure.
    SendSettings(ctx);
    ctx.port.ClosePort();
}

}  // namespace operations
