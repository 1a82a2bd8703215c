#include "fonts.h"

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

}  // namespace ui
