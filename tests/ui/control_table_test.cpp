#include "ui/control_table.h"

#include <QTest>

#include "protocol/settings_fields.h"
#include "window_fixture.h"

using uitest::Window;

class ControlTableTest : public QObject {
    Q_OBJECT

  private slots:
    // Each field's lowest and highest value reach its control and come back: a list with an entry
    // too few, or a field whose limits or list offset disagree with the window, shows here.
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
                QVERIFY2(field.access.get(shown) == field.access.get(model),
                         qPrintable(QStringLiteral("%1 at its %2: %3")
                                        .arg(QLatin1String(field.key.data(), static_cast<qsizetype>(
                                                                                 field.key.size())))
                                        .arg(highest ? "highest" : "lowest")
                                        .arg(field.access.get(shown))));
            }
        }
        QVERIFY(w.takeMessages().isEmpty());
    }
};

QTEST_MAIN(ControlTableTest)
#include "control_table_test.moc"
