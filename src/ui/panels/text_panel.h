#pragma once

#include <QObject>
#include <QString>

#include "protocol/overlay_text.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace Ui {
class Form1;
}

namespace ui {

class OutcomeMessages;

// The explanatory text: the editor, its character count and the cut at the limit, and the label
// above it that opens the maker's web page.
class TextPanel : public QObject {
    Q_OBJECT
  public:
    // At most this many UTF-16 code units, a line break counting two.
    static constexpr int kLimit = protocol::kOverlayTextLimit;

    TextPanel(Ui::Form1& ui, OutcomeMessages& messages, QObject* parent = nullptr);

    // The editor keeps "\n" between its lines; the tool counts, stores and sends them as CR LF.
    QString text() const;
    void setText(const QString& crlfText);
    int length() const;

    // Before everything is written: the count, and a text over the limit reported and cut.
    void CheckLength();
    // The window's resize: the count alone, in its longer wording.
    void ShowLengthOnResize();

    QWidget& editor();

  signals:
    void textChanged(const QString& crlfText);

  private:
    void EditorChanged();
    void ShowCount(int length);
    void ReportAndCut(const QString& message);

    QPlainTextEdit& editor_;
    QLabel& count_;
    OutcomeMessages& messages_;
    // True while the cut replaces the text: the change it raises must not report again.
    bool cutting_ = false;
};

}  // namespace ui
