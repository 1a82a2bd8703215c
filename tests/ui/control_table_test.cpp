#include "ui/controls/control_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "protocol/settings_fields.h"
#include "support/window_fixture.h"

using Window = testsupport::WindowFixture;

class ControlTableTest : public QObject {
    Q_OBJECT

  private slots:
    // Each field's lowest and highest value reach its control and come back, at the first and the
    // last entry of its list: a list with an entry too many or too few, or a field whose limits
    // or list offset disagree with the window, shows here.
    void everyFieldsLimitsReachItsControlAndComeBack() {
        Window w;
        w.create();
        for (const bool highest : {false, true}) {
            protocol::SettingsModel model;
            for (const protocol::SettingsField& field : protocol::kSettingsFields) {
                const protocol::FieldLimits limits = protocol::LimitsOf(field);
                field.access.set(model, highest ? limits.high : limits.low);
            }
            ui::SelectModelLists(w.ui(), model);
            ui::PutStoredSettings(w.ui(), model.values);
            const protocol::SettingsModel shown = ui::ModelFromWindow(w.ui());
            for (const protocol::SettingsField& field : protocol::kSettingsFields) {
                const QString key = QString::fromUtf8(field.key.data(), field.key.size());
                QVERIFY2(field.access.get(shown) == field.access.get(model), qPrintable(key));
            }
            // Every list of the form but the port's and the baud rate's shows a settings field
            // (the window's dialogs have lists of their own).
            for (const QComboBox* list : w.form->findChildren<QComboBox*>()) {
                if (list->window() == w.form.get() && list != w.ui().Combo1 &&
                    list != w.ui().Combo22) {
                    QVERIFY2(list->currentIndex() == (highest ? list->count() - 1 : 0),
                             qPrintable(list->objectName()));
                }
            }
        }
        QVERIFY(w.takeMessages().isEmpty());
    }

    // Every control of the table feeds the window's model as the user changes it: a control left
    // out of the panel's connections keeps the model at its old value.
    void everyControlFeedsTheModel() {
        Window w;
        w.create();
        for (const protocol::SettingsField& field : protocol::kSettingsFields) {
            const QString key = QString::fromUtf8(field.key.data(), field.key.size());
            const protocol::FieldLimits limits = protocol::LimitsOf(field);
            for (const std::uint32_t value : {limits.high, limits.low}) {
                if (QComboBox* list = ui::ListOf(w.ui(), field)) {
                    list->setCurrentIndex(static_cast<int>(value - limits.low));
                } else {
                    ui::BoxOf(w.ui(), field)->setText(QString::number(value));
                }
                QVERIFY2(field.access.get(w.form->settingsModel()) == value, qPrintable(key));
            }
        }
        QVERIFY(w.takeMessages().isEmpty());
    }
};

QTEST_MAIN(ControlTableTest)
#include "control_table_test.moc"
