#pragma once

#include <QString>
#include <optional>

#include "device/outcome.h"
#include "link/port_scan.h"
#include "storage/file_failure.h"
#include "ui/messages/message_sink.h"

namespace ui {

// The messages the window shows, in its words: the outcome of each exchange, port errors, store
// failures and the refusals of a field. Each call only shows its message.
class OutcomeMessages {
  public:
    explicit OutcomeMessages(MessageSink& sink) : sink_(sink) {}

    // A port error in words (the error table); 0 shows nothing. A refusal of `device` for lack of
    // permission says what to do about it, as tn26ctl says it.
    void ShowCommError(int errorNumber, const QString& device = {});
    // A stored file that was not read or not stored, as an error; none shows nothing.
    void ShowFileFailure(const std::optional<storage::FileFailure>& failure);
    // A field that cannot be used as it is, in words already translated: critical, titled "错误".
    void ShowFieldError(const QString& text);
    // The end of an acknowledged exchange or of the read-back, by its words.
    void ShowSuccess(device::Exchange exchange);
    void ShowFailure(device::Exchange exchange);
    // The count as the unit meant it.
    void ShowCount(const QString& count);
    // The diagnostic query's reply as it came, an empty text after a time-out.
    void ShowDiagnosticReply(const QString& hexText);
    // An exchange stopped before its end because the window was closed.
    void ShowStopped();
    // No port could be opened: no adapter, or devices this user may not open.
    void ShowNoPort(const seriallink::NoPortReason& reason);
    // The search for the unit: no unit answered on the `ports` tried at any rate; or where it
    // answered.
    void ShowNoUnitFound(int ports);
    void ShowUnitFound(const QString& port, int baud);

  private:
    MessageSink& sink_;
};

}  // namespace ui
