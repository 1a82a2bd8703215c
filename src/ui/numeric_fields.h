#pragma once

class QLineEdit;

namespace Ui {
class Form1;
}

namespace ui {
class MessageSink;
}

namespace ui {

// The checks of the four numeric boxes, run on every change of their text.
void WatchNumericFields(Ui::Form1& ui, ui::MessageSink& messages);

}  // namespace ui
