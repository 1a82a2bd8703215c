#include "fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace ui {

void InstallSongTiSubstitutes() {
    const QStringList substitutes{
        QStringLiteral("SimSun"),           QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL UMing TW"),   QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC"),
    };
    // A font family name, not a text for the user: never translated.
    QFont::insertSubstitutions(QStringLiteral("宋体"), substitutes);
}

void UseProgramFont() {
    InstallSongTiSubstitutes();
    // The labels' serif face by its family name (data, not a message).
    QApplication::setFont(QFont(QStringLiteral("宋体"), 9));
}

}  // namespace ui
