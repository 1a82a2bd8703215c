/*
 * Draws overlay pictures and judges them by where pixels land, not by stored images. WhiteBox
 * finds the area covered by the characters' fill, and DifferenceBox the area in which two pictures
 * differ. The fixture holds a model and a renderer; a test changes the model, draws again and
 * compares the boxes. This works because the clock is fixed and the same model and count have to
 * give the same picture.
 */
#include "preview/overlay_renderer.h"

#include <gtest/gtest.h>

#include <QRect>
#include <cstdint>
#include <limits>

#include "preview/overlay_geometry.h"
#include "protocol/settings_model.h"
#include "support/gui_environment.h"

namespace {

namespace geometry = preview::geometry;

// 16 December 2026 at 09:05:07. The last field is the weekday counted from Sunday as 0, so 3 is
// Wednesday.
const protocol::ClockReading kClock{2026, 12, 16, 9, 5, 7, 3};

// The test card holds no white, so these pixels are the characters' fill.
bool IsWhite(QRgb pixel) {
    // The margin below 255 accepts nearly white pixels but leaves out the blended ones at a
    // character's edge.
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

// The area must lie inside the picture, and the picture must have 32-bit pixels, since its lines
// are read as QRgb. With no white pixel the box stays null, so isEmpty() tells that nothing was
// drawn there.
QRect WhiteBox(const QImage& picture, const QRect& within) {
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x) {
            if (IsWhite(line[x])) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

QRect WhiteBox(const QImage& picture) {
    return WhiteBox(picture, picture.rect());
}

// The bounding box of the pixels in which two pictures differ: one item's place on the frame.
QRect DifferenceBox(const QImage& a, const QImage& b) {
    // Any changed pixel counts, not just white ones, so a character's outline is included. The
    // second picture must be at least as large as the first, whose size sets the loops. Equal
    // pictures give an empty box.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (lineA[x] != lineB[x]) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Text, time and value start on rows 3, 8 and 11, well apart, so that a change to one item can be
// measured without touching another. Tests alter the model freely, since each test gets a new
// fixture.
class OverlayPicture : public ::testing::Test {
  protected:
    OverlayPicture() {
        model.text = u"中文";
        model.textRow = 3;
        model.textColumn = 2;
        model.values.timeRow = 8;
        model.values.timeColumn = 2;
        model.values.valueRow = 11;
        model.values.valueColumn = 4;
    }

    QImage draw(std::int32_t count = 1234) const { return renderer.render(model, count, kClock); }

    // Where the explanatory text alone sits: the difference to the same picture without it.
    QRect textBox() {
        const QImage with = draw();
        // The switch is put back afterwards, so a test can call this between its own changes. If
        // the text is already switched off, both pictures are the same and the box is empty.
        const std::uint8_t display = model.values.textDisplay;
        model.values.textDisplay = 0;
        const QImage without = draw();
        model.values.textDisplay = display;
        return DifferenceBox(with, without);
    }

    protocol::SettingsModel model = protocol::DefaultSettingsModel();
    preview::OverlayRenderer renderer;
};

TEST_F(OverlayPicture, IsAPalFrameInACjkFont) {
    const QImage picture = draw();
    EXPECT_EQ(picture.size(), QSize(geometry::kFrameWidth, geometry::kFrameHeight));
    EXPECT_TRUE(renderer.fontFamily().contains(QStringLiteral("CJK")) ||
                renderer.fontFamily().contains(QStringLiteral("UMing")))
        << renderer.fontFamily().toStdString();
    // The box comparisons in the other tests rest on there being white pixels to find.
    EXPECT_FALSE(WhiteBox(picture).isEmpty());
}

TEST_F(OverlayPicture, TextMovesDownWithItsRowAndRightWithItsColumn) {
    const QRect start = textBox();
    ASSERT_FALSE(start.isEmpty());
    model.textRow = 4;
    const QRect lower = textBox();
    EXPECT_GT(lower.top(), start.top());
    EXPECT_EQ(lower.left(), start.left());
    // The row goes back to 3 first, so that the column alone differs from the starting picture.
    model.textRow = 3;
    model.textColumn = 3;
    const QRect righter = textBox();
    EXPECT_GT(righter.left(), start.left());
    EXPECT_EQ(righter.top(), start.top());
}

TEST_F(OverlayPicture, SwitchedOffItemsLeaveTheirCellsEmpty) {
    const QImage all = draw();
    model.values.timeDisplay = 0;
    const QImage withoutTime = draw();
    const QRect timeCells = DifferenceBox(all, withoutTime);
    ASSERT_FALSE(timeCells.isEmpty());
    // The cells the time had used must now show just the test card.
    EXPECT_TRUE(WhiteBox(withoutTime, timeCells).isEmpty());

    // Measured while the text is still on; after the switch there would be no difference left to
    // find.
    const QRect textCells = textBox();
    ASSERT_FALSE(textCells.isEmpty());
    model.values.textDisplay = 0;
    EXPECT_TRUE(WhiteBox(draw(), textCells).isEmpty());
    EXPECT_FALSE(WhiteBox(draw()).isEmpty());  // the measured value has no switch
}

TEST_F(OverlayPicture, ShiftsMoveTheWholeOverlay) {
    const QImage before = draw();
    const QRect overlay = WhiteBox(before);
    model.values.horizontalShift += 10;
    model.values.verticalShift += 5;
    const QImage after = draw();
    const QPoint step(10 * geometry::kHorizontalShiftStep, 5 * geometry::kVerticalShiftStep);
    // The translated box has the same size as before, so the shifted overlay must not lose
    // anything at the frame's edge.
    EXPECT_EQ(WhiteBox(after), overlay.translated(step));
    // Every white pixel moved by the same step, so the items kept their places to each other.
    for (int y = overlay.top(); y <= overlay.bottom(); ++y) {
        for (int x = overlay.left(); x <= overlay.right(); ++x) {
            ASSERT_EQ(IsWhite(before.pixel(x, y)), IsWhite(after.pixel(QPoint(x, y) + step)))
                << x << "," << y;
        }
    }
}

TEST_F(OverlayPicture, SpacingSpreadsRowsAndWidthNarrowsCells) {
    model.text = u"中\r\n中";
    model.textRow = 1;
    model.values.lineSpacing = 0;
    const QRect tight = textBox();
    model.values.lineSpacing = 15;
    const QRect spread = textBox();
    EXPECT_EQ(spread.top(), tight.top());  // the first row stays, the second moves down
    // Two rows have one gap between them, so the 15 steps are added once; a third row would add
    // them twice.
    EXPECT_EQ(spread.height(), tight.height() + 15 * geometry::kLineSpacingStep);
    EXPECT_EQ(spread.left(), tight.left());  // a second line starts at the same column

    model.text = u"中文中文中文";
    QRect previous;
    // Each width from 1 to 3 must draw the same six characters narrower than the width before it.
    // Width 0 has nothing to compare with and just sets the first box.
    for (std::uint8_t width = 0; width < 4; ++width) {
        model.values.charWidth = width;
        const QRect box = textBox();
        if (width > 0) {
            EXPECT_LT(box.width(), previous.width()) << "character width " << int(width);
        }
        previous = box;
    }
}

// The grid's last column and row end the picture as they end the profile check's rules.
TEST_F(OverlayPicture, TextOffTheGridIsClippedNotWrapped) {
    model.textColumn = 22;
    model.text = u"一二三四五六七八九十";
    const QRect tenFromColumn22 = textBox();
    model.text = u"一二三";
    // From column 22 no more than three of the ten characters may show. Wrapped characters would
    // appear further left or lower down and enlarge the box.
    EXPECT_EQ(tenFromColumn22, textBox());

    model.textColumn = 2;
    model.textRow = 11;
    model.values.verticalShift = 0;  // so that row 13 would still be inside the frame
    model.text = u"下\r\n下\r\n下";
    // The lines would fall on rows 11, 12 and 13; matching the two-line text means that row 12 is
    // the last one drawn.
    const QRect threeFromRow11 = textBox();
    model.text = u"下\r\n下";
    EXPECT_EQ(threeFromRow11, textBox());
}

TEST_F(OverlayPicture, CharactersOutsideTheCodePageDrawAsTheUnitReceivesThem) {
    model.text = u"A😀B";
    const QImage outside = draw();
    model.text = u"A?B";
    // The whole pictures are compared. The emoji takes two UTF-16 units but must become a single
    // question mark, or the B would sit one place further right.
    EXPECT_EQ(outside, draw());
}

TEST_F(OverlayPicture, CountsAtBothEndsOfTheRangeFillTheSameField) {
    model.values.pulses = 1;
    model.values.circumference = 8000;
    // With time and text off, the white box covers the measured value alone.
    model.values.timeDisplay = 0;
    model.values.textDisplay = 0;
    const QRect zero = WhiteBox(draw(0));
    for (const std::int32_t count :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        const QRect box = WhiteBox(draw(count));
        EXPECT_EQ(box.top(), zero.top()) << count;
        // The signs and digits differ in shape, so the edges may move by up to one cell width; a
        // field one full digit longer or shorter would tend to show here.
        EXPECT_NEAR(box.left(), zero.left(), geometry::kCellWidths.front()) << count;
        EXPECT_NEAR(box.right(), zero.right(), geometry::kCellWidths.front()) << count;
    }
}

}  // namespace
