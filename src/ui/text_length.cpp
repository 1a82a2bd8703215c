/*
 * Counts the editor's characters, shows the number in Label1 and shortens a text that exceeds
 * kTextLimit after telling the user. The shortening itself changes the editor, so
 * EditorTextChanged can run again inside ReportAndCut; the cutting flag keeps that inner run from
 * reporting.
 */
#include "text_length.h"

#include "editor_text.h"
#include "message_translation.h"
#include "ui_Form1.h"

namespace ui {

namespace {

// True while the cut replaces the text: the change it raises must not report again.
bool cutting = false;

void ShowCount(Ui::Form1& ui, int length) {
    ui.Label1->setText(TranslatedMessage(
        QStringLiteral(QT_TRANSLATE_NOOP("Message", "目前共有%1字符")).arg(length)));
}

void ReportAndCut(WindowContext& ctx, const QString& message) {
    ctx.messages.show(MessageIcon::Critical, kErrorTitle, message);
    QString text = EditorText(ctx.ui).left(kTextLimit);
    // A cut between CR and LF or inside a surrogate pair would leave half a character behind.
    if (text.endsWith(QChar(u'\r')) || (!text.isEmpty() && text.back().isHighSurrogate())) {
        text.chop(1);
    }
    cutting = true;
    SetEditorText(ctx.ui, text);
    cutting = false;
    // Replacing the text does not keep the cursor's place; at the end, the user can go on typing.
    ctx.ui.RichTextBox1->moveCursor(QTextCursor::End);
}

}  // namespace

// Counts UTF-16 units: a character outside the basic plane, such as an emoji, counts as two, and
// so does a CR LF pair.
int TextLength(const Ui::Form1& ui) {
    return static_cast<int>(EditorText(ui).size());
}

void EditorTextChanged(WindowContext& ctx) {
    const int length = TextLength(ctx.ui);
    // Also runs for the change made by the cut, so the label ends up with the shortened length.
    ShowCount(ctx.ui, length);
    if (length > kTextLimit && !cutting) {
        ReportAndCut(
            ctx, QStringLiteral(
                     QT_TRANSLATE_NOOP("Message",
                                       "超出范围，一次最多能发送120个字符，超出可用分次覆盖发送，"
                                       "目前共有%1个字符"))
                     .arg(length));
    }
}

void ShowTextLengthOnResize(Ui::Form1& ui) {
    ui.Label1->setText(TranslatedMessage(
        QStringLiteral(QT_TRANSLATE_NOOP("Message", "目前共有%1个字符")).arg(TextLength(ui))));
}

void CheckTextLength(WindowContext& ctx) {
    const int length = TextLength(ctx.ui);
    ShowCount(ctx.ui, length);
    if (length > kTextLimit) {
        ReportAndCut(ctx, QStringLiteral(
                              QT_TRANSLATE_NOOP(
                                  "Message", "超出范围，一次最多能发送120个字符，目前共有%1个字符"))
                              .arg(length));
    }
}

}  // namespace ui
