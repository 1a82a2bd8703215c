#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <algorithm>
#include <vector>

#include "support/window_fixture.h"
#include "ui/panels/text_panel.h"
#include "ui/program/fonts.h"
#include "ui/program/language.h"

using Window = testsupport::WindowFixture;

namespace {

// Where a text is wider or taller than its control leaves it.
QString Misfit(const QWidget& control, const QString& text, QSize need, QSize room) {
    if (need.width() <= room.width() && need.height() <= room.height()) {
        return {};
    }
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(control.objectName(), text)
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

QString LabelMisfit(const QLabel& label) {
    const QRect room = label.contentsRect();
    const int flags = static_cast<int>(label.alignment()) |
                      (label.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
    return Misfit(label, label.text(),
                  label.fontMetrics().boundingRect(room, flags, label.text()).size(), room.size());
}

QString ButtonMisfit(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return Misfit(button, button.text(),
                  button.fontMetrics().size(Qt::TextShowMnemonic, button.text()), room.size());
}

QString GroupTitleMisfit(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect frame =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    return Misfit(box, box.title(), box.fontMetrics().size(Qt::TextShowMnemonic, box.title()),
                  QSize(frame.width(), box.height()));
}

QStringList ListMisfits(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    const QRect room = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &list);
    QStringList misfits;
    // Entries without a letter (rows, columns, baud rates) are numbers, the same in every
    // language: the words are what a translation can make too long.
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    for (int i = 0; i < list.count(); ++i) {
        const QString text = list.itemText(i);
        if (!text.contains(letter)) {
            continue;
        }
        const QString misfit = Misfit(list, text, list.fontMetrics().size(0, text), room.size());
        if (!misfit.isEmpty()) {
            misfits << misfit;
        }
    }
    return misfits;
}

template <typename Control>
QList<const Control*> Shown(const QWidget& window) {
    QList<const Control*> shown;
    for (const Control* control : window.findChildren<Control*>()) {
        if (control->isVisibleTo(&window)) {
            shown << control;
        }
    }
    return shown;
}

// Every caption, label and list entry the window shows (not its hidden controls), as now.
QStringList Misfits(const QWidget& window) {
    QStringList misfits;
    for (const QLabel* label : Shown<QLabel>(window)) {
        misfits << LabelMisfit(*label);
    }
    for (const QPushButton* button : Shown<QPushButton>(window)) {
        misfits << ButtonMisfit(*button);
    }
    for (const QGroupBox* box : Shown<QGroupBox>(window)) {
        misfits << GroupTitleMisfit(*box);
    }
    for (const QComboBox* list : Shown<QComboBox>(window)) {
        misfits << ListMisfits(*list);
    }
    misfits.removeAll(QString());
    return misfits;
}

// Where a caption's ink reaches the control beside it on the right (or comes closer than a
// gap that reads as a space): the caption seems to run into the list or box.
QStringList RunIntoNeighbours(const QWidget& window) {
    constexpr int kGap = 2;
    QStringList misfits;
    for (const QLabel* label : Shown<QLabel>(window)) {
        if (label->text().isEmpty()) {
            continue;
        }
        const QFontMetrics metrics = label->fontMetrics();
        const QRect room = label->contentsRect();
        const QRect laid =
            metrics.boundingRect(room, static_cast<int>(label->alignment()), label->text());
        const int inkRight = label->mapTo(&window, QPoint(laid.left(), 0)).x() +
                             metrics.tightBoundingRect(label->text()).right();
        const QRect at(label->mapTo(&window, QPoint(0, 0)), label->size());
        for (const QWidget* other : Shown<QWidget>(window)) {
            if (qobject_cast<const QLabel*>(other) || other->isWindow() ||
                other->findChildren<QWidget*>().size() > 0 ||
                other->parentWidget() != label->parentWidget()) {
                continue;
            }
            const QRect beside(other->mapTo(&window, QPoint(0, 0)), other->size());
            const bool sameRow = beside.top() < at.bottom() && beside.bottom() > at.top();
            if (sameRow && beside.left() > at.left() && beside.left() < inkRight + kGap) {
                misfits << QStringLiteral("%1 \"%2\" ends at %3, %4 starts at %5")
                               .arg(label->objectName(), label->text())
                               .arg(inkRight)
                               .arg(other->objectName())
                               .arg(beside.left());
            }
        }
    }
    return misfits;
}

}  // namespace

class CaptionsFitTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China)); }

    // Measured with the window's own font at the form's sizes, in each language; the count under
    // the editor at its longest, in both of its wordings.
    void everyTextFitsItsControl_data() {
        QTest::addColumn<QLocale>("language");
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void everyTextFitsItsControl() {
        QFETCH(QLocale, language);
        ui::UseLanguage(language);
        ui::UseProgramFont(ui::SongTiBitmapSizes());
        Window w;
        w.create();
        QStringList misfits = Misfits(*w.form);
        w.form->textPanel().setText(
            testsupport::Repeat(QStringLiteral("a"), ui::TextPanel::kLimit));
        misfits << LabelMisfit(*w.ui().Label1);
        w.form->textPanel().ShowLengthOnResize();
        misfits << LabelMisfit(*w.ui().Label1);
        misfits.removeAll(QString());
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("\n"))));
    }

    // The translated captions ("Row", "Col" and "Time:" before their lists) each end a space
    // before the control beside them; the Chinese ones are the form's as it was drawn.
    void noTranslatedCaptionRunsIntoTheControlBesideIt() {
        ui::UseLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
        ui::UseProgramFont(ui::SongTiBitmapSizes());
        Window w;
        w.create();
        const QStringList misfits = RunIntoNeighbours(*w.form);
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("\n"))));
    }

    // The Song-style face that `make deps` installs carries bitmaps from 11 to 16 pixels: at the
    // form's 9 points on this 96 dpi screen (12 pixels) they are drawn as they are, unsmoothed;
    // a face without them keeps smoothed outlines.
    void programFontUsesTheFacesBitmapsWhereItHasThem() {
        const std::vector<int> sizes = ui::SongTiBitmapSizes();
        QVERIFY2(std::find(sizes.begin(), sizes.end(), 12) != sizes.end(),
                 "no 12-pixel bitmaps found in the face that stands for the form's font");
        ui::UseProgramFont(sizes);
        QVERIFY(QApplication::font().styleStrategy() & QFont::NoAntialias);
        ui::UseProgramFont({11, 13});
        QVERIFY(!(QApplication::font().styleStrategy() & QFont::NoAntialias));
        ui::UseProgramFont(sizes);
    }
};

QTEST_MAIN(CaptionsFitTest)
#include "captions_fit_test.moc"
