#pragma once

#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "protocol/overlay_text.h"
#include "support/window_fixture.h"
#include "ui/panels/profile_panel.h"

namespace testsupport {

// One profile of each kind the window refuses, as the rows of a data table: what "bad.json" is.
inline void AddBadProfileRows() {
    QTest::addColumn<QByteArray>("content");  // "<none>": no file; "<folder>": a folder
    QTest::newRow("no file") << QByteArray("<none>");
    QTest::newRow("a folder") << QByteArray("<folder>");
    QTest::newRow("not JSON") << QByteArray("{\"time_row\": 2,");
    QTest::newRow("not an object") << QByteArray("[1, 2]");
    QTest::newRow("a key given twice") << QByteArray(R"({"time_row": 2, "time_row": 3})");
    QTest::newRow("a mistyped key") << QByteArray(R"({"time_rwo": 2})");
    QTest::newRow("an unknown key in Chinese") << QByteArray(R"({"颜色": "红"})");
    QTest::newRow("a number beyond its limits") << QByteArray(R"({"pulses_per_revolution": 9000})");
    QTest::newRow("a number that may also be 0") << QByteArray(R"({"alarm_mm": -5})");
    QTest::newRow("a switch given a word") << QByteArray(R"({"text_shown": "yes"})");
    QTest::newRow("not one of its choices") << QByteArray(R"({"time_mode": "sometimes"})");
    QTest::newRow("a text that is no string") << QByteArray(R"({"text": null})");
    QTest::newRow("a control character in the text") << QByteArray(R"({"text": "a\tb"})");
    QTest::newRow("a text too long")
        << "{\"text\": \"" + QByteArray(protocol::kOverlayTextLimit + 1, 'x') + "\"}";
}

// What opening "bad.json", made as the row says, showed in a window of its own.
struct OpenedProfile {
    QString path;
    QList<Message> messages;
};

inline OpenedProfile OpenBadProfile(const QByteArray& content) {
    WindowFixture w;
    w.addPort(1);
    w.start();
    const QString name = QStringLiteral("bad.json");
    if (content == "<folder>") {
        QDir(w.dir.path()).mkdir(name);
    } else if (content != "<none>") {
        w.writeFile(name, content);
    }
    w.takeMessages();
    OpenedProfile opened{w.dir.filePath(name), {}};
    w.form->profilePanel().Open(opened.path);
    opened.messages = w.takeMessages();
    return opened;
}

// The box's text with what it quotes between `open` and `close` taken out: the words that must all
// be of the window's language.
inline QString OwnWords(QString text, QChar open, QChar close) {
    const QString pattern = QStringLiteral("%1[^%2]*%2")
                                .arg(QRegularExpression::escape(QString(open)),
                                     QRegularExpression::escape(QString(close)));
    return text.remove(QRegularExpression(pattern));
}

}  // namespace testsupport
