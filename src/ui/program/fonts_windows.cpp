// The bitmap sizes from the face's own table of embedded bitmaps ("EBLC"), as GDI hands it out.
#include <windows.h>

#include <QByteArray>

#include "fonts.h"

namespace ui {

namespace {

// The table's tag as GetFontData takes it: the four letters in file order, read little-endian.
constexpr DWORD kBitmapLocationTable = 'E' | ('B' << 8) | ('L' << 16) | ('C' << 24);
// The table: a version and a count (four bytes each), then one 48-byte record per size, its
// vertical pixels per em at byte 45.
constexpr int kFirstRecord = 8;
constexpr int kRecordSize = 48;
constexpr int kPpemY = 45;

quint32 BigEndian32(const QByteArray& bytes, int at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

std::vector<int> StrikeSizes(const QByteArray& table) {
    std::vector<int> sizes;
    if (table.size() < kFirstRecord) {
        return sizes;
    }
    const quint32 count = BigEndian32(table, 4);
    for (quint32 i = 0; i < count; ++i) {
        const qint64 record = kFirstRecord + qint64(i) * kRecordSize;
        if (record + kRecordSize > table.size()) {
            break;
        }
        sizes.push_back(quint8(table[int(record + kPpemY)]));
    }
    return sizes;
}

// The face's bitmap table; false when the system has no face of that family.
bool BitmapTable(HDC context, const QString& family, QByteArray& table) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = family.left(LF_FACESIZE - 1).toStdWString();
    std::copy(name.begin(), name.end(), wanted.lfFaceName);
    const HFONT font = CreateFontIndirectW(&wanted);
    if (font == nullptr) {
        return false;
    }
    const HGDIOBJ previous = SelectObject(context, font);
    // GDI falls back to another face silently: the one chosen must be the one asked for.
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(context, LF_FACESIZE, chosen);
    const bool found = QString::fromWCharArray(chosen).compare(family, Qt::CaseInsensitive) == 0;
    if (found) {
        const DWORD size = GetFontData(context, kBitmapLocationTable, 0, nullptr, 0);
        if (size != GDI_ERROR && size > 0) {
            table.resize(static_cast<qsizetype>(size));
            if (GetFontData(context, kBitmapLocationTable, 0, table.data(), size) != size) {
                table.clear();
            }
        }
    }
    SelectObject(context, previous);
    DeleteObject(font);
    return found;
}

}  // namespace

std::vector<int> SongTiBitmapSizes() {
    const HDC context = CreateCompatibleDC(nullptr);
    if (context == nullptr) {
        return {};
    }
    std::vector<int> sizes;
    for (const QString& family : SongTiFamilies()) {
        QByteArray table;
        if (BitmapTable(context, family, table)) {
            sizes = StrikeSizes(table);
            break;
        }
    }
    DeleteDC(context);
    return sizes;
}

}  // namespace ui
