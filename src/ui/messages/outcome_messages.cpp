/*
 * Turns the ends of exchanges, port errors and file failures into messages, all passed to the one
 * sink given at construction. The sentences are kept as Chinese source text and looked up in the
 * catalogue only when shown, because these constants are built before main(), when no translator
 * is installed yet. Results of exchanges are found in a table by their exchange, while errors with
 * wording of their own go through ShowFieldError. Numbers and device names go in after
 * translation, since the catalogue holds the sentence with its %1.
 */
#include "outcome_messages.h"

#include <QCoreApplication>

#include "device/permission_advice.h"
#include "device/port_errors.h"
#include "link/comm_errors.h"
#include "ui/messages/stored_file_messages.h"
#include "ui/program/program_settings.h"

namespace ui {

namespace {

using device::Exchange;

struct OutcomeWords {
    Exchange exchange;
    QString success{};  // none: the exchange's part of the window tells its success
    QString failure{};
};

// The acknowledged exchanges, the read-back and the count: what the window says when they end.
const OutcomeWords kOutcomeWords[] = {
    {.exchange = Exchange::WriteAll,
     .success = QStringLiteral(QT_TRANSLATE_NOOP("Message", "设置成功")),
     .failure = QStringLiteral(QT_TRANSLATE_NOOP("Message", "设置失败"))},
    {.exchange = Exchange::ReadBack,
     .success = QStringLiteral(QT_TRANSLATE_NOOP("Message", "读出成功")),
     .failure = QStringLiteral(QT_TRANSLATE_NOOP("Message", "通信错误"))},
    {.exchange = Exchange::ReadCount,
     .failure = QStringLiteral(QT_TRANSLATE_NOOP("Message", "读出失败"))},
    {.exchange = Exchange::Preset,
     .success = QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置成功")),
     .failure = QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置失败"))},
    {.exchange = Exchange::Clear,
     .success = QStringLiteral(QT_TRANSLATE_NOOP("Message", "清零成功")),
     .failure = QStringLiteral(QT_TRANSLATE_NOOP("Message", "清零失败"))},
    {.exchange = Exchange::SetAlarm,
     .success = QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置报警值成功")),
     .failure = QStringLiteral(QT_TRANSLATE_NOOP("Message", "预置报警值失败"))},
};

// Null means that the exchange has no row; ShowSuccess and ShowFailure then show nothing, so a new
// exchange stays silent here until it gets one. The pointer leads into the static table and stays
// valid.
const OutcomeWords* WordsFor(Exchange exchange) {
    for (const OutcomeWords& words : kOutcomeWords) {
        if (words.exchange == exchange) {
            return &words;
        }
    }
    return nullptr;
}

const QString kNoPortMessage = QStringLiteral(
    QT_TRANSLATE_NOOP("Message", "在你的电脑找不到串口，先安装USB转串口后重新打开程序"));
const char* const kNoPermissionMessage =
    QT_TRANSLATE_NOOP("Message", "找到串口设备（%1），但当前用户没有权限打开：%2");
const char* const kPortPermissionMessage = QT_TRANSLATE_NOOP("Message", "没有权限打开该串口：%1");
const QString kStoppedMessage =
    QStringLiteral(QT_TRANSLATE_NOOP("Message", "窗口关闭，与设备的通信已中止"));

}  // namespace

void OutcomeMessages::ShowCommError(int errorNumber, const QString& device) {
    // Without a device name there are no access rights to look up, so a permission error then
    // takes the table's wording below.
    if (errorNumber == seriallink::kPermissionDenied && !device.isEmpty()) {
        ShowFieldError(MessageWords(kPortPermissionMessage)
                           .arg(device::PermissionWindowWords(device::ReadDeviceAccess(device))));
        return;
    }
    if (errorNumber != 0) {
        ShowFieldError(MessageWords(device::PortErrorMessage(errorNumber)));
    }
}

void OutcomeMessages::ShowFileFailure(const std::optional<storage::FileFailure>& failure) {
    if (failure) {
        ShowFieldError(StoredFileMessage(*failure));
    }
}

void OutcomeMessages::ShowFieldError(const QString& text) {
    sink_.show(MessageIcon::Critical, MessageWords(kErrorTitle), text);
}

void OutcomeMessages::ShowSuccess(Exchange exchange) {
    // This tests for a row, not for a text: ReadCount has a row without success words, so its
    // success is told through ShowCount.
    if (const OutcomeWords* words = WordsFor(exchange)) {
        sink_.show(MessageIcon::None, QString(), MessageWords(words->success));
    }
}

void OutcomeMessages::ShowFailure(Exchange exchange) {
    if (const OutcomeWords* words = WordsFor(exchange)) {
        sink_.show(MessageIcon::Critical, QString(), MessageWords(words->failure));
    }
}

void OutcomeMessages::ShowCount(const QString& count) {
    sink_.show(MessageIcon::None, QString(), count);
}

void OutcomeMessages::ShowDiagnosticReply(const QString& hexText) {
    sink_.show(MessageIcon::Critical, QString(), hexText);
}

void OutcomeMessages::ShowStopped() {
    sink_.show(MessageIcon::Critical, QString(), MessageWords(kStoppedMessage));
}

void OutcomeMessages::ShowNoUnitFound(int ports) {
    // Only the number of ports is filled in. The 11 rates are part of the sentence, so trying a
    // different number of them needs a new text here and in the catalogue.
    sink_.show(
        MessageIcon::None, MessageWords(kProgramTitle),
        MessageWords(QT_TRANSLATE_NOOP("Message",
                                       "没有找到设备：在%1个串口上试了全部11种波特率，都没有回应。"
                                       "请检查连线和叠加器的电源。"))
            .arg(ports));
}

void OutcomeMessages::ShowUnitFound(const QString& port, int baud) {
    sink_.show(
        MessageIcon::None, MessageWords(kProgramTitle),
        MessageWords(QT_TRANSLATE_NOOP("Message", "在%1上找到设备，波特率%2")).arg(port).arg(baud));
}

void OutcomeMessages::ShowNoPort(const seriallink::NoPortReason& reason) {
    if (reason.cause == seriallink::NoPortCause::PermissionDenied) {
        // Every refused device is listed, but the advice is read from the first alone: ttyUSB0 and
        // ttyUSB1 appear as "ttyUSB0, ttyUSB1" with the advice for ttyUSB0. value(0) yields an
        // empty string on an empty list, where at(0) would be out of range.
        sink_.show(MessageIcon::None, MessageWords(kProgramTitle),
                   MessageWords(kNoPermissionMessage)
                       .arg(reason.refusedDevices.join(QStringLiteral(", ")),
                            device::PermissionWindowWords(
                                device::ReadDeviceAccess(reason.refusedDevices.value(0)))));
        return;
    }
    sink_.show(MessageIcon::None, MessageWords(kProgramTitle), MessageWords(kNoPortMessage));
}

}  // namespace ui
