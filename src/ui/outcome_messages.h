#pragma once

#include <QString>

#include "device/outcome.h"
#include "link/stored_file.h"
#include "message_sink.h"

namespace ui {

// The messages the window shows, in its words: the outcome of each exchange, port errors, store
// failures and the refusals of a field. Each call only shows its message.
class OutcomeMessages {
  public:
    explicit OutcomeMessages(MessageSink& sink) : sink_(sink) {}

    // A port error in words (the error table); 0 shows nothing.
    void ShowCommError(int errorNumber);
    // A file that could not be written, in the words of the store; a success shows nothing.
    void ShowStoreFailure(const seriallink::StoreResult& store);
    // A field that cannot be used as it is: critical, titled "错误".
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
    // The computer has no serial port at all.
    void ShowNoPort();

  private:
    MessageSink& sink_;
};

}  // namespace ui
