#include "fonts.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A font family name, not a text for the user: never translated.
const QString kSongTi = QStringLiteral("宋体");
constexpr int kProgramPointSize = 9;

// In order of preference. Qt's substitution and the bitmap search share this list, so that both
// settle on the same face.
QStringList SongTiSubstitutes() {
    return {
        QStringLiteral("SimSun"),           QStringLiteral("AR PL UMing CN"),
        QStringLiteral("AR PL UMing TW"),   QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC"),
    };
}

}  // namespace

void InstallSongTiSubstitutes() {
    QFont::insertSubstitutions(kSongTi, SongTiSubstitutes());
}

QStringList SongTiFamilies() {
    return QStringList{kSongTi} + SongTiSubstitutes();
}

void UseProgramFont(const std::vector<int>& bitmapSizes) {
    InstallSongTiSubstitutes();
    QFont font(kSongTi, kProgramPointSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Points to device pixels: 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels, and 24 with a
        // device pixel ratio of 2. Smoothing goes off just for an exact match with a bitmap size.
        const int pixels = static_cast<int>(std::lround(
            kProgramPointSize * screen->logicalDotsPerInchY() / 72.0 * screen->devicePixelRatio()));
        if (std::find(bitmapSizes.begin(), bitmapSizes.end(), pixels) != bitmapSizes.end()) {
            font.setStyleStrategy(QFont::NoAntialias);
        }
    }
    QApplication::setFont(font);
}

}  // namespace ui
