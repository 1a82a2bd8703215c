/*
 * Holds the text editor and keeps its character count and limit. Each change runs EditorChanged,
 * which updates the count, cuts a text over the limit and then emits textChanged. The cut replaces
 * the editor's text and so enters EditorChanged a second time, with cutting_ set. Both rounds emit
 * textChanged after the cut, so listeners never receive the overlong text.
 */
#include "text_panel.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/controls/click_filter.h"
#include "ui/messages/message_sink.h"
#include "ui/messages/outcome_messages.h"
#include "ui/program/program_settings.h"
#include "ui_Form1.h"

namespace ui {

TextPanel::TextPanel(Ui::Form1& ui, OutcomeMessages& messages, QObject* parent)
    : QObject(parent), editor_(*ui.RichTextBox1), count_(*ui.Label1), messages_(messages) {
    connect(&editor_, &QPlainTextEdit::textChanged, this, &TextPanel::EditorChanged);
    // The maker's web page in the default browser; the outcome is not reported.
    OnClick(ui.Label18, this, [] { QDesktopServices::openUrl(QUrl(kMakerWebPage)); });
}

QString TextPanel::text() const {
    // Each line break grows from one unit to two: "a", a break and "b" count as 4, not 3. The
    // limit applies to this longer form.
    return editor_.toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n"));
}

void TextPanel::setText(const QString& crlfText) {
    QString text = crlfText;
    editor_.setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

int TextPanel::length() const {
    return static_cast<int>(text().size());
}

QWidget& TextPanel::editor() {
    return editor_;
}

void TextPanel::ShowCount(int length) {
    count_.setText(MessageWords(QT_TRANSLATE_NOOP("Message", "目前共有%1字符")).arg(length));
}

// The message is worded by the caller with the count from before the cut; the label then shows the
// count after it.
void TextPanel::ReportAndCut(const QString& message) {
    messages_.ShowFieldError(message);
    // Cuts the CR LF form, the one the limit is counted in. If the limit falls just after a CR,
    // that CR goes too and kLimit - 1 units remain.
    QString cut = text().left(kLimit);
    // A cut between CR and LF or inside a surrogate pair would leave half a character behind.
    if (cut.endsWith(QChar(u'\r')) || (!cut.isEmpty() && cut.back().isHighSurrogate())) {
        cut.chop(1);
    }
    cutting_ = true;
    setText(cut);
    cutting_ = false;
    // Replacing the text puts the cursor at the start; the user was most likely typing or pasting,
    // so it goes to the end.
    editor_.moveCursor(QTextCursor::End);
}

void TextPanel::EditorChanged() {
    const int count = length();
    ShowCount(count);
    if (count > kLimit && !cutting_) {
        ReportAndCut(MessageWords(QT_TRANSLATE_NOOP(
                                      "Message",
                                      "超出范围，一次最多能发送%1个字符，超出可用分次覆盖发送，"
                                      "目前共有%2个字符"))
                         .arg(kLimit)
                         .arg(count));
    }
    // Reads the text again, since the cut above may have changed it.
    emit textChanged(text());
}

void TextPanel::ShowLengthOnResize() {
    count_.setText(MessageWords(QT_TRANSLATE_NOOP("Message", "目前共有%1个字符")).arg(length()));
}

void TextPanel::CheckLength() {
    const int count = length();
    ShowCount(count);
    if (count > kLimit) {
        ReportAndCut(
            MessageWords(
                QT_TRANSLATE_NOOP("Message", "超出范围，一次最多能发送%1个字符，目前共有%2个字符"))
                .arg(kLimit)
                .arg(count));
    }
}

}  // namespace ui
