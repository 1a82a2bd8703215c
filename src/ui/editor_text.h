#pragma once

#include <QString>

namespace Ui {
class Form1;
}

namespace ui {

// The editor keeps "\n" between its lines; the tool counts, stores and sends them as CR LF.
QString EditorText(const Ui::Form1& ui);
void SetEditorText(Ui::Form1& ui, const QString& crlfText);

}  // namespace ui
