/*
 * Looks a message up as it stands, then by its pattern with a number taken out, and falls back to
 * the text unchanged.
 */
#include "message_translation.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace ui {

namespace {

QString Lookup(const QString& source) {
    return QCoreApplication::translate("Message", source.toUtf8().constData());
}

}  // namespace

QString TranslatedMessage(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    const QString exact = Lookup(text);
    // translate() returns its source when it finds no entry, so an equal text counts as not found.
    if (exact != text) {
        return exact;
    }
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QRegularExpressionMatch last;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        last = it.next();
    }
    if (!last.hasMatch()) {
        return text;
    }
    // "A1 B25" is looked up as "A1 B%1", since only the last match is kept; arg() then puts the 25
    // back.
    const QString source =
        QString(text).replace(last.capturedStart(), last.capturedLength(), QStringLiteral("%1"));
    const QString translated = Lookup(source);
    return translated == source ? text : translated.arg(last.captured());
}

}  // namespace ui
