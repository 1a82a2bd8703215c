/*
 * Checks the limit of 120 characters on the text to be sent, both when the editor's text changes
 * and when CheckLength is called directly. Text over the limit gives one message with the full
 * count, is cut, and the label then shows the count that is left. The wordings differ by occasion,
 * so the exact text tells which check has spoken.
 */
#include <QSignalBlocker>
#include <QTest>

#include "support/window_fixture.h"
#include "ui/panels/text_panel.h"

using testsupport::Repeat;
using ui::MessageIcon;
using Window = testsupport::WindowFixture;

namespace {

// Builds the message given when a change goes over the limit; length is the count before the cut,
// such as 121 for one character too many.
QString ChangeMessage(int length) {
    return QStringLiteral(
               "超出范围，一次最多能发送120个字符，超出可用分次覆盖发送，目前共有%1个字符")
        .arg(length);
}

QStringList Texts(const QList<testsupport::Message>& messages) {
    QStringList texts;
    for (const testsupport::Message& message : messages) {
        texts << message.text;
    }
    return texts;
}

}  // namespace

class TextLimitTest : public QObject {
    Q_OBJECT

  private slots:
    void typingThe121stCharacterIsReportedAndCut() {
        Window w;
        w.create();
        QPlainTextEdit* editor = w.ui().RichTextBox1;
        // 120 Chinese characters fit although they take 240 bytes in code page 936: the limit
        // counts characters, not bytes.
        editor->setPlainText(Repeat(QStringLiteral("中"), 120));
        QVERIFY(w.takeMessages().isEmpty());
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有120字符"));

        editor->setFocus();
        // The cut drops the end of the text, so the letter has to be typed there for the original
        // 120 characters to remain.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_A);

        const QList<testsupport::Message> messages = w.takeMessages();
        QCOMPARE(Texts(messages), QStringList{ChangeMessage(121)});
        QCOMPARE(messages[0].icon, MessageIcon::Critical);
        QCOMPARE(messages[0].title, QStringLiteral("错误"));
        QCOMPARE(editor->toPlainText(), Repeat(QStringLiteral("中"), 120));
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有120字符"));
    }

    void pasting200CharactersGivesOneMessage() {
        Window w;
        w.create();
        // Text already in the editor would add to the count, which has to be exactly 200 below.
        w.ui().RichTextBox1->clear();
        w.ui().RichTextBox1->insertPlainText(Repeat(QStringLiteral("ab"), 100));
        QCOMPARE(Texts(w.takeMessages()), QStringList{ChangeMessage(200)});
        // The first 60 pairs make 120 characters. The cut changes the text once more, but this
        // must not bring a second message.
        QCOMPARE(w.ui().RichTextBox1->toPlainText(), Repeat(QStringLiteral("ab"), 60));
    }

    void lineBreaksCountTwo() {
        Window w;
        w.create();
        // The editor's single LF counts as CR LF: 118 + 2 is exactly 120 and fits, while 119 + 2
        // below is 121 and does not.
        w.ui().RichTextBox1->setPlainText(Repeat(QStringLiteral("a"), 118) + "\n");
        QVERIFY(w.takeMessages().isEmpty());
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有120字符"));

        w.ui().RichTextBox1->setPlainText(Repeat(QStringLiteral("a"), 119) + "\n");
        QCOMPARE(Texts(w.takeMessages()), QStringList{ChangeMessage(121)});
        // The cut would fall between CR and LF; the half line break goes too.
        QCOMPARE(w.form->textPanel().text(), Repeat(QStringLiteral("a"), 119));
    }

    void checkBeforeWritingUsesItsOwnWording() {
        Window w;
        w.create();
        QPlainTextEdit* editor = w.ui().RichTextBox1;
        editor->setPlainText(QStringLiteral("ab\ncd"));
        // Setting the text has already filled the label, so it is emptied to show that CheckLength
        // writes it.
        w.ui().Label1->clear();
        w.form->textPanel().CheckLength();
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有6字符"));
        QVERIFY(w.takeMessages().isEmpty());

        {
            // With its signals on, the editor would report the change and have the text cut before
            // CheckLength saw all 125 characters. The block ends first, so that CheckLength runs
            // with signals working again.
            const QSignalBlocker quiet(editor);
            editor->setPlainText(Repeat(QStringLiteral("x"), 125));
        }
        w.form->textPanel().CheckLength();
        QCOMPARE(
            Texts(w.takeMessages()),
            QStringList{QStringLiteral("超出范围，一次最多能发送120个字符，目前共有125个字符")});
        QCOMPARE(editor->toPlainText(), Repeat(QStringLiteral("x"), 120));
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有120字符"));
    }

    void showingAndRestoringTheWindowUseTheLongerWording() {
        Window w;
        w.addPort(1);
        w.start();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // The label's wording has one more character after a show than after an edit, so the two
        // are told apart even where the count is the same.
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有5个字符"));
        w.ui().RichTextBox1->setPlainText(QStringLiteral("abc"));
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有3字符"));
        // Restoring the window has to count again: the text is still three characters, but the
        // wording goes back to the longer one.
        w.form->showMinimized();
        w.form->showNormal();
        QCOMPARE(w.ui().Label1->text(), QStringLiteral("目前共有3个字符"));
    }
};

QTEST_MAIN(TextLimitTest)
#include "text_limit_test.moc"
