#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <functional>

#include "preview/overlay_cells.h"
#include "protocol/settings_fields.h"
#include "support/overlay_picture.h"
#include "support/window_fixture.h"
#include "ui/panels/overlay_panel.h"

using testsupport::ExpectedOverlayPicture;
using Window = testsupport::WindowFixture;

namespace {

struct ControlCase {
    const char* name;
    std::function<void(Ui::Form1&)> change;              // through the window's control
    std::function<void(protocol::SettingsModel&)> mean;  // what the change means
};

}  // namespace

class OverlayAreaTest : public QObject {
    Q_OBJECT

  private slots:
    // Each kind of control moves, resizes or rewrites the picture at once, with no exchange.
    void pictureFollowsEachKindOfControl() {
        const ControlCase cases[] = {
            {"text",
             [](Ui::Form1& ui) { ui.RichTextBox1->setPlainText(QStringLiteral("井下\n管道")); },
             [](protocol::SettingsModel& m) { m.text = u"井下\r\n管道"; }},
            {"text shown", [](Ui::Form1& ui) { ui.Combo8->setCurrentIndex(0); },
             [](protocol::SettingsModel& m) { m.values.textDisplay = 0; }},
            {"time shown", [](Ui::Form1& ui) { ui.Combo10->setCurrentIndex(0); },
             [](protocol::SettingsModel& m) { m.values.timeDisplay = 0; }},
            {"text row", [](Ui::Form1& ui) { ui.Combo9->setCurrentIndex(6); },
             [](protocol::SettingsModel& m) { m.textRow = 7; }},
            {"time column", [](Ui::Form1& ui) { ui.Combo4->setCurrentIndex(3); },
             [](protocol::SettingsModel& m) { m.values.timeColumn = 4; }},
            {"time mode", [](Ui::Form1& ui) { ui.Combo11->setCurrentIndex(2); },
             [](protocol::SettingsModel& m) { m.values.timeMode = 2; }},
            {"value row", [](Ui::Form1& ui) { ui.Combo12->setCurrentIndex(3); },
             [](protocol::SettingsModel& m) { m.values.valueRow = 4; }},
            {"horizontal shift", [](Ui::Form1& ui) { ui.Combo5->setCurrentIndex(20); },
             [](protocol::SettingsModel& m) { m.values.horizontalShift = 20; }},
            {"line spacing", [](Ui::Form1& ui) { ui.Combo7->setCurrentIndex(9); },
             [](protocol::SettingsModel& m) { m.values.lineSpacing = 9; }},
            {"character width", [](Ui::Form1& ui) { ui.Combo14->setCurrentIndex(3); },
             [](protocol::SettingsModel& m) { m.values.charWidth = 3; }},
            {"range", [](Ui::Form1& ui) { ui.Combo16->setCurrentIndex(1); },
             [](protocol::SettingsModel& m) { m.values.range = 1; }},
            // The value shows ---.---m without pulses; a box's number changes what it shows.
            {"pulses box", [](Ui::Form1& ui) { ui.Text4->setText(QString()); },
             [](protocol::SettingsModel& m) { m.values.pulses = 0; }},
        };
        for (const ControlCase& c : cases) {
            Window w;
            w.addPort(1);
            w.start();
            // Every item shown, so that each control has something to move.
            w.set("text_shown", 1);
            w.set("time_shown", 1);
            ui::OverlayPanel& area = w.form->overlayPanel();
            protocol::SettingsModel expected = w.form->settingsModel();
            const QImage before = area.picture();
            QCOMPARE(before, ExpectedOverlayPicture(expected));

            c.change(w.ui());
            c.mean(expected);
            const QImage after = area.picture();
            QVERIFY2(after != before, c.name);
            QVERIFY2(after == ExpectedOverlayPicture(expected), c.name);
        }
    }

    // The first picture is drawn on a thread from the model as the window was shown: a change
    // made meanwhile must not leave the area showing the older model.
    void firstPictureIsOfTheModelNow() {
        for (const bool changedWhileDrawn : {false, true}) {
            Window w;
            w.addPort(1);
            w.start();
            w.form->show();
            ui::OverlayPanel& area = w.form->overlayPanel();
            if (changedWhileDrawn) {
                w.set("value_row", 6);
            }
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            QCOMPARE(area.picture(), ExpectedOverlayPicture(w.form->settingsModel()));
        }
    }

    void warningsFollowTheLayout() {
        Window w;
        w.addPort(1);
        w.start();
        ui::OverlayPanel& area = w.form->overlayPanel();
        QCOMPARE(area.warnings(), QStringList());
        // The value moved onto the date and time's row and columns.
        w.set("time_shown", 1);
        w.ui().Combo12->setCurrentIndex(w.ui().Combo2->currentIndex());
        w.ui().Combo13->setCurrentIndex(w.ui().Combo4->currentIndex());
        QCOMPARE(area.warnings().size(), 1);
        QVERIFY2(area.warnings()[0].contains(QStringLiteral("重叠")),
                 qPrintable(area.warnings()[0]));
        w.set("time_shown", 0);
        QCOMPARE(area.warnings(), QStringList());
    }

    // A click on an item's character marks the row and column lists that place it.
    void clickOnAnItemMarksItsLists() {
        Window w;
        w.addPort(1);
        w.start();
        w.form->show();
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        Ui::Form1& ui = w.ui();
        ui.RichTextBox1->setPlainText(QStringLiteral("站"));
        ui.Combo8->setCurrentIndex(1);
        ui.Combo10->setCurrentIndex(1);
        ui.Combo9->setCurrentIndex(9);  // row 10, apart from the others
        ui::OverlayPanel& area = w.form->overlayPanel();
        const protocol::SettingsModel& model = w.form->settingsModel();
        struct Item {
            int row;
            int column;
            QComboBox* rowList;
            QComboBox* columnList;
        };
        const Item items[] = {
            {model.textRow, model.textColumn, ui.Combo9, ui.Combo3},
            {model.values.timeRow, model.values.timeColumn + 3, ui.Combo2, ui.Combo4},
            {model.values.valueRow, model.values.valueColumn + 1, ui.Combo12, ui.Combo13},
        };
        for (const Item& item : items) {
            const QPoint at = area.pictureRect().topLeft() +
                              preview::CellRect(model.values, item.row, item.column).center() /
                                  ui::OverlayPanel::kScale;
            QTest::mouseClick(&area, Qt::LeftButton, {}, at);
            const std::array<QComboBox*, 2> marked = w.form->settingsPanel().markedLists();
            QCOMPARE(marked[0], item.rowList);
            QCOMPARE(marked[1], item.columnList);
            QVERIFY(item.rowList->hasFocus());
        }
        // Off every character: nothing chosen, the marks stay as they were.
        QTest::mouseClick(&area, Qt::LeftButton, {},
                          area.pictureRect().bottomRight() - QPoint(2, 2));
        QCOMPARE(w.form->settingsPanel().markedLists()[0], ui.Combo12);
    }

    // Hiding the area gives back the form's window; the choice outlives the window and
    // is kept with the user's preferences, not beside the program's files.
    void hiddenOrShownIsRemembered() {
        Window w;
        w.addPort(1);
        w.start();
        const QStringList files = w.files();
        QVERIFY(w.form->overlayPanel().isVisibleTo(w.form.get()));
        QCOMPARE(w.form->size(), QSize(512 + ui::OverlayPanel::kWidth, 422));
        QVERIFY(w.form->overlayPanel().x() >= 512);

        w.form->overlayAction().trigger();
        QVERIFY(!w.form->overlayPanel().isVisibleTo(w.form.get()));
        QCOMPARE(w.form->size(), QSize(512, 422));
        w.form.reset();
        w.start();  // a new window on the same preferences
        QVERIFY(!w.form->overlayPanel().isVisibleTo(w.form.get()));
        QCOMPARE(w.form->maximumSize(), QSize(512, 422));

        w.form->overlayAction().trigger();
        QCOMPARE(w.form->size(), QSize(512 + ui::OverlayPanel::kWidth, 422));
        w.form.reset();
        w.start();
        QVERIFY(w.form->overlayAction().isChecked());
        QVERIFY(w.form->overlayPanel().isVisibleTo(w.form.get()));
        QCOMPARE(w.files(), files);
        QSettings stored(w.preferencesDir.filePath(QStringLiteral("preferences.ini")),
                         QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("overlay/shown")).toBool(), true);
    }
};

QTEST_MAIN(OverlayAreaTest)
#include "overlay_area_test.moc"
