#pragma once

#include "ui/message_sink.h"

namespace ui {

// A message text in the window's language. The catalogue holds each message by its Chinese source
// text under the context "Message"; a text with a number in it (a count) is found by its source
// with that last number written as %1.
QString TranslatedMessage(const QString& text);

// Passes every message, title and text translated, on to the sink that shows it.
class TranslatingSink : public ui::MessageSink {
  public:
    explicit TranslatingSink(ui::MessageSink& shown) : shown_(shown) {}
    void show(ui::MessageIcon icon, const QString& title, const QString& text) override {
        shown_.show(icon, TranslatedMessage(title), TranslatedMessage(text));
    }

  private:
    ui::MessageSink& shown_;
};

}  // namespace ui
