#pragma once

#include <QCoreApplication>
#include <QString>

#include "protocol/settings.h"
#include "ui/program/translation_contexts.h"

namespace ui {

enum class MessageIcon { None, Critical };

// The title of every message about a field's content or a port error.
inline const QString kErrorTitle = QStringLiteral(QT_TRANSLATE_NOOP("Message", "错误"));

// A text marked in the context "Message", in the window's language. Texts with numbers are
// translated with their %1 before the numbers go in.
inline QString MessageWords(const char* source) {
    return QCoreApplication::translate(kMessageContext, source);
}
inline QString MessageWords(const QString& source) {
    return MessageWords(source.toUtf8().constData());
}

// Every message box goes through here: the window shows a modal QMessageBox, tests record.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void show(MessageIcon icon, const QString& title, const QString& text) = 0;
};

}  // namespace ui
