/*
 * Sets the program's font and decides whether its glyphs are drawn unsmoothed. SongTiBitmapSizes
 * finds the face's file through fontconfig and reads its bitmap sizes with FreeType;
 * UseProgramFont takes that list and looks for the pixel size the primary screen needs. The second
 * step needs the application object, the first does not.
 */
#include "fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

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

// The file and face index of an installed family, as fontconfig lists it; false when the system
// has no face of that name.
bool FindFamily(const QString& family, QByteArray& file, int& index) {
    const QByteArray name = family.toUtf8();
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                    FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects ||
        !FcPatternAddString(pattern.get(), FC_FAMILY,
                            reinterpret_cast<const FcChar8*>(name.constData()))) {
        return false;
    }
    // FcFontList returns faces that really have this family name; a best-match query would offer
    // some other face instead.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts || fonts->nfont == 0) {
        return false;
    }
    FcChar8* path = nullptr;
    if (FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) != FcResultMatch) {
        return false;
    }
    // The path belongs to the font set, so it is copied into the byte array before the set is
    // freed on return.
    file = reinterpret_cast<const char*>(path);
    index = 0;
    FcPatternGetInteger(fonts->fonts[0], FC_INDEX, 0, &index);
    return true;
}

// Sizes are rounded to whole pixels: a y_ppem of 768 gives (768 + 32) >> 6 = 12. A file that
// cannot be opened gives an empty list, which leaves smoothing on.
std::vector<int> StrikeSizes(const QByteArray& file, int index) {
    std::vector<int> sizes;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return sizes;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.constData(), index, &face) == 0) {
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            // 26.6 fixed point.
            sizes.push_back(static_cast<int>((face->available_sizes[i].y_ppem + 32) >> 6));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return sizes;
}

}  // namespace

void InstallSongTiSubstitutes() {
    QFont::insertSubstitutions(kSongTi, SongTiSubstitutes());
}

std::vector<int> SongTiBitmapSizes() {
    // Qt takes the first of these that the system has.
    const QStringList families = QStringList{kSongTi} + SongTiSubstitutes();
    for (const QString& family : families) {
        QByteArray file;
        int index = 0;
        if (FindFamily(family, file, index)) {
            // The first installed family ends the search even if it has no bitmaps, since a later
            // family's sizes would not describe the face being drawn.
            return StrikeSizes(file, index);
        }
    }
    return {};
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
