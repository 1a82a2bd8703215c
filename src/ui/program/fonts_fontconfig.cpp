// The bitmap sizes as fontconfig and FreeType find them.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "fonts.h"

namespace ui {

namespace {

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
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts || fonts->nfont == 0) {
        return false;
    }
    FcChar8* path = nullptr;
    if (FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) != FcResultMatch) {
        return false;
    }
    file = reinterpret_cast<const char*>(path);
    index = 0;
    FcPatternGetInteger(fonts->fonts[0], FC_INDEX, 0, &index);
    return true;
}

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

std::vector<int> SongTiBitmapSizes() {
    for (const QString& family : SongTiFamilies()) {
        QByteArray file;
        int index = 0;
        if (FindFamily(family, file, index)) {
            return StrikeSizes(file, index);
        }
    }
    return {};
}

}  // namespace ui
