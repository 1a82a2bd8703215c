/*
 * Makes outside text displayable in one pass over its UTF-16 units, and formats code points. A cut
 * is made first, on the input, so an escape, which takes four or six characters, can make the
 * result longer than the limit.
 */
#include "shown_text.h"

namespace storage {

namespace {

bool ChangesDirection(char16_t c) {
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' ||
           (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

// The line and paragraph separators end a line wherever text is laid out as lines.
bool EndsALine(char16_t c) {
    return c == u'\u2028' || c == u'\u2029';
}

}  // namespace

QString ShownText(QStringView text, qsizetype limit) {
    // A negative limit means no cut, while 0 turns any non-empty text into "..." alone.
    const bool cut = limit >= 0 && text.size() > limit;
    QStringView kept = cut ? text.first(limit) : text;
    // A cut between the halves of a pair would leave a high half that the loop writes as an
    // escape; dropping it gives one unit less than the limit.
    if (cut && !kept.isEmpty() && kept.back().isHighSurrogate()) {
        kept.chop(1);
    }
    QString shown;
    shown.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        const char16_t code = c.unicode();
        // Half of a pair alone is no character: no encoding can carry it.
        const bool paired =
            (c.isHighSurrogate() && i + 1 < kept.size() && kept[i + 1].isLowSurrogate()) ||
            (c.isLowSurrogate() && i > 0 && kept[i - 1].isHighSurrogate());
        if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QChar(u'0'));
        } else if (ChangesDirection(code) || EndsALine(code) || (c.isSurrogate() && !paired)) {
            shown += QStringLiteral("\\u%1").arg(code, 4, 16, QChar(u'0'));
        } else {
            // Both halves of a whole pair arrive here in turn, so the character is rebuilt intact.
            shown += c;
        }
    }
    if (cut) {
        shown += QStringLiteral("...");
    }
    return shown;
}

QString CodePointName(char32_t codePoint) {
    return QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QChar(u'0')).toUpper();
}

}  // namespace storage
