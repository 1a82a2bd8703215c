/*
 * Switches the program's language and reads back texts from widgets built after the switch. Each
 * row gives a locale and the three texts expected. A timer reads and closes the message box, while
 * the file dialog and the menu are built but never shown. The language goes back to Chinese after
 * each row, so that no row leaves its choice to the next.
 */
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/messages/message_box_sink.h"
#include "ui/program/language.h"

// Qt's own texts in the window follow the program's language: the message boxes' button, the file
// dialog, the editors' context menus.
class QtTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { ui::UseLanguage(QLocale(QLocale::Chinese, QLocale::China)); }

    void followTheProgramsLanguage_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("undo");
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                 << QStringLiteral("确定") << QStringLiteral("查找范围：")
                                 << QStringLiteral("撤消(&U)");
        // A language that is neither Chinese nor English: the texts fall back to Chinese, not to
        // Qt's English.
        QTest::newRow("German, shown in Chinese")
            << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("确定")
            << QStringLiteral("查找范围：") << QStringLiteral("撤消(&U)");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringLiteral("OK") << QStringLiteral("Look in:")
                                 << QStringLiteral("&Undo");
    }

    void followTheProgramsLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(QString, ok);
        QFETCH(QString, lookIn);
        QFETCH(QString, undo);
        ui::UseLanguage(locale);

        // The window's own message box, read while it is shown.
        QString button;
        // Queued before show, which returns only once the box is closed: the timer fires while the
        // box is up, and accept closes it.
        QTimer::singleShot(0, [&button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) {
                button = box->button(QMessageBox::Ok)->text();
                box->accept();
            }
        });
        ui::MessageBoxSink sink;
        sink.show(ui::MessageIcon::None, QString(), QStringLiteral("设置成功"));
        QCOMPARE(button, ok);

        QFileDialog dialog;
        // The platform's own dialog has no child label that could be found and read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), lookIn);

        QLineEdit editor;
        // The caller owns the menu. Declared after the editor, it is deleted first, before its
        // parent could delete it.
        const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        // Qt can append a tab and the shortcut to this text, so only its start is compared.
        QVERIFY2(menu->actions().constFirst()->text().startsWith(undo),
                 qPrintable(menu->actions().constFirst()->text()));
    }
};

QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
