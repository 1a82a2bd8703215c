/*
 * Takes one profile to a picture by two routes and demands equal pixels: tn26ctl writes it to a
 * simulated unit whose state is rendered here, and tn26ctl preview draws it to a PNG. Count and
 * clock are read from the unit and handed to preview, since the profile holds neither. A second
 * test feeds preview bad profiles and options, which must end in status 2 without a picture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include "ctl_rig.h"
#include "preview/overlay_renderer.h"
#include "sim/unit_screen.h"

namespace {

using ctltest::CtlRig;
using ctltest::CtlRun;

// Mixes Chinese and Latin text on two lines with shifts, spacing and a character width, so that a
// setting the two routes treat differently moves pixels in one picture and not in the other.
QByteArray ProfileText() {
    const QJsonObject profile{
        {"text", "深度 Depth\n第二行"},
        {"text_row", 2},
        {"text_column", 3},
        {"time_row", 11},
        {"time_column", 4},
        {"value_row", 1},
        {"value_column", 14},
        {"horizontal_shift", 9},
        {"vertical_shift", 20},
        {"line_spacing", 2},
        {"character_width", "wider"},
    };
    return QJsonDocument(profile).toJson();
}

// Zero-padded to fixed widths, so March is "03". Each arg() fills the lowest-numbered marker left,
// so the calls must stay in the order year to second.
QString ClockText(const protocol::ClockReading& c) {
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(c.year, 4, 10, QChar(u'0'))
        .arg(c.month, 2, 10, QChar(u'0'))
        .arg(c.day, 2, 10, QChar(u'0'))
        .arg(c.hour, 2, 10, QChar(u'0'))
        .arg(c.minute, 2, 10, QChar(u'0'))
        .arg(c.second, 2, 10, QChar(u'0'));
}

// What the unit shows after `tn26ctl write` is what `tn26ctl preview` draws of the same profile,
// for the unit's count and the clock the write set.
TEST(CtlPreview, TheUnitsScreenAfterAWriteIsThePreviewOfTheSameProfile) {
    CtlRig rig({""});
    rig.sim(0).setCount(-123456);
    const QString profile = rig.writeFile(QStringLiteral("site.json"), ProfileText());
    const CtlRun written = rig.run({QStringLiteral("-q"), QStringLiteral("-p"),
                                    QStringLiteral("COM1"), QStringLiteral("write"), profile});
    ASSERT_EQ(written.status, 0) << written.err.toStdString();

    // One snapshot supplies model, count and clock to both pictures. Reading the clock again for
    // preview could give a later second and so different digits.
    const sim::ScreenInputs shown =
        sim::ScreenOf(rig.sim(0).state(), std::chrono::steady_clock::now(), false);
    const QImage screen = preview::OverlayRenderer().render(shown.model, shown.count, shown.clock);
    const QString picture = rig.writeFile(QStringLiteral("site.png"), QByteArray());
    const CtlRun previewed =
        rig.run({QStringLiteral("preview"), profile, QStringLiteral("-o"), picture,
                 QStringLiteral("--count"), QString::number(shown.count), QStringLiteral("--time"),
                 ClockText(shown.clock)});

    ASSERT_EQ(previewed.status, 0) << previewed.err.toStdString();
    const QImage drawn(picture);
    // The file was created empty, so a preview that reported success without drawing would be
    // caught here as an unreadable image.
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(720, 576));
    // QImage's comparison takes the pixel format into account, and a PNG may load in another
    // format than the renderer uses, so both are brought to one format first.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
              screen.convertToFormat(QImage::Format_RGB32));
}

struct RefusalCase {
    const char* name;
    QByteArray profile;
    QStringList options;
    const char* said;
};

TEST(CtlPreview, ABadProfileOrOptionIsRefusedAndNothingIsDrawn) {
    // The text expected in the message is the key or option at fault, or the rule broken.
    // 2147483648 is one more than a signed 32-bit count can hold, and 2026-13-01 has a thirteenth
    // month.
    const RefusalCase cases[] = {
        {"profile out of range", R"({"time_row": 13})", {}, "time_row"},
        {"unknown key", R"({"colour": 1})", {}, "colour"},
        {"count past 32 bits", "{}", {"--count", "2147483648"}, "--count"},
        {"time not a time", "{}", {"--time", "2026-13-01 00:00:00"}, "--time"},
        {"a name that asks for another format", "{}", {"-o", "p.json.jpg"}, "PNG only"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Preview works from the profile alone, so the rig has no units.
        CtlRig rig({});
        const QString profile = rig.writeFile(QStringLiteral("p.json"), c.profile);
        const QString picture = profile + QStringLiteral(".png");
        const CtlRun run =
            rig.run(QStringList{QStringLiteral("preview"), profile, QStringLiteral("-o"), picture} +
                    c.options);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(picture));
    }
}

}  // namespace
