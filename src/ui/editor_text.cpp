/*
 * Converts line ends both ways: two lines leave with CR LF between them and return with LF.
 */
#include "editor_text.h"

#include "ui_Form1.h"

namespace ui {

QString EditorText(const Ui::Form1& ui) {
    return ui.RichTextBox1->toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n"));
}

void SetEditorText(Ui::Form1& ui, const QString& crlfText) {
    // replace() works in place, so the const argument is copied first.
    QString text = crlfText;
    ui.RichTextBox1->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace ui
