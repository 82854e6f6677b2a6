/*
 * Checks the window templates of the splash and info windows, their texts and fonts, and the
 * reading of a picture's size from its bitmap header. The picture's size in pixels, converted to
 * dialog units, gives the window's size and the place of its labels. A picture whose size is
 * unknown is passed as nullopt and yields a window of zero size, not an error. The header tests
 * cover where such a size, or its absence, comes from.
 */
#include "splash/splash_layout.h"

#include <gtest/gtest.h>

#include "bmp_bytes.h"
#include "platform/bitmap_header.h"

namespace zanto::testing {
namespace {

namespace style = platform::style;
using platform::PixelSize;

// The values fit 2/3 across and 8/13 down, rounded to the nearest unit: 300 * 8 / 13 = 184.6 gives
// 185, while 200 * 8 / 13 = 123.08 gives 123.
static_assert(platform::pixelsToDialogX(400) == 267 && platform::pixelsToDialogY(300) == 185);
static_assert(platform::pixelsToDialogX(300) == 200 && platform::pixelsToDialogY(200) == 123);
// A single pixel comes to 0.67 or 0.62 units and rounds up, so it does not vanish.
static_assert(platform::pixelsToDialogX(1) == 1 && platform::pixelsToDialogY(1) == 1);
static_assert(platform::pixelsToDialogX(0) == 0 && platform::pixelsToDialogY(0) == 0);

// The band starts 32 units above the window's foot and is 28 high, which leaves 4 units below it:
// 185 - 32 = 153. Without a picture the same sum gives 0 - 32 = -32.
TEST(SplashLayout, WindowIsThePictureInDialogUnitsWithItsBandNearTheFoot) {
    struct Row {
        const char* what;
        std::optional<PixelSize> picture;
        int width, height, labelY;
    } rows[] = {
        {"400 x 300", PixelSize{400, 300}, 267, 185, 153},
        {"300 x 200", PixelSize{300, 200}, 200, 123, 91},
        {"no picture: no client area, the band above it", std::nullopt, 0, 0, -32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const platform::WindowTemplate layout = splashLayout("/x/fondus.bmp", row.picture);
        EXPECT_EQ(layout.width, row.width);
        EXPECT_EQ(layout.height, row.height);
        EXPECT_EQ(layout.caption, "");
        EXPECT_EQ(layout.backgroundBitmap, "/x/fondus.bmp");
        EXPECT_EQ(layout.style & (style::popup | style::dialogFrame | style::dsCenter),
                  style::popup | style::dialogFrame | style::dsCenter);
        // The caption style is the border and dialog frame bits together, so masking with it and
        // finding only the frame shows that the border bit is off.
        EXPECT_EQ(layout.style & style::caption, style::dialogFrame) << "no title bar";
        EXPECT_TRUE(layout.exStyle & style::exTopmost);
        ASSERT_EQ(layout.controls.size(), 1u);
        const platform::ControlTemplate& band = layout.controls[0];
        EXPECT_EQ(band.kind, platform::ControlClass::Static);
        EXPECT_EQ(band.caption, "") << "the text comes when the window opens";
        EXPECT_EQ(band.x, 0);
        EXPECT_EQ(band.y, row.labelY);
        EXPECT_EQ(band.width, row.width);
        EXPECT_EQ(band.height, 28);
        EXPECT_EQ(band.style, style::ssCenter);
        EXPECT_EQ(band.exStyle, style::exTransparent);
        EXPECT_EQ(band.textColour, platform::rgb(0, 0, 0));
        // With no background colour and a transparent style, the picture stays visible behind the
        // text.
        EXPECT_FALSE(band.backgroundColour.has_value());
    }
}

TEST(SplashLayout, InfoTextIsAsWideAsTheWindowAndAsTallAsThePictureInPixels) {
    const platform::WindowTemplate layout = infoLayout("zantoinfo1.bmp", PixelSize{300, 200});
    EXPECT_EQ(layout.width, 200);
    EXPECT_EQ(layout.height, 123);
    ASSERT_EQ(layout.controls.size(), 2u);
    const platform::ControlTemplate& text = *layout.find(infoTextLabel);
    // The width is the window's 200 dialog units, but the height is the picture's 200 pixels taken
    // over unconverted; converted it would be 123.
    EXPECT_EQ((std::array{text.x, text.y, text.width, text.height}), (std::array{15, 10, 200, 200}))
        << "reaches 15 units past the right edge and 77 past the bottom: cut there";
    EXPECT_EQ(text.style, style::ssLeft);
    const platform::ControlTemplate& time = *layout.find(infoTimeLabel);
    EXPECT_EQ((std::array{time.x, time.y, time.width, time.height}), (std::array{1, 1, 30, 10}));
    EXPECT_EQ(time.style, style::ssCenter);
    for (const auto& label : layout.controls) {
        EXPECT_EQ(label.exStyle, style::exTransparent);
        EXPECT_EQ(label.textColour, platform::rgb(0, 0, 0));
    }
    // Without a picture both labels still exist, so find() has something to return; only the
    // text's size is zero.
    const platform::WindowTemplate empty = infoLayout("missing.bmp", std::nullopt);
    EXPECT_EQ(empty.find(infoTextLabel)->width, 0);
    EXPECT_EQ(empty.find(infoTextLabel)->height, 0);
}

TEST(SplashLayout, TextsAndFonts) {
    // The first character is the sign's place: a space for zero and above, a minus below. The
    // number itself is not padded.
    EXPECT_EQ(secondsLabelText(10), " 10 s");
    EXPECT_EQ(secondsLabelText(0), " 0 s");
    EXPECT_EQ(secondsLabelText(-3), "-3 s");
    EXPECT_EQ(splashText("a@b.c"), "Tesmola Ardemo Software\r\na@b.c\r\n2003");
    EXPECT_EQ(splashFont(), (platform::Font{"arial", 16, 700}));
    EXPECT_EQ(infoFont(), (platform::Font{"courier new", 14, 700}));
}

// Overwrites bytes from the given offset in its own copy, so one good header can serve many rows.
// The offset plus the number of values must stay within the string, since nothing here extends it.
std::string withHeader(std::string bytes, std::size_t at, std::initializer_list<int> values) {
    for (int v : values) {
        bytes[at++] = static_cast<char>(v);
    }
    return bytes;
}

TEST(BitmapHeader, SizeFromEveryHeaderKindAndNothingFromWhatIsNoBitmap) {
    // Keeps the 14 bytes of the file header and the 40 of the info header, without pixels. The
    // rows below patch it by offset: header size at 14, width at 18, height at 22, planes at 26,
    // bits per pixel at 28.
    const std::string info = bmpBytes(300, 200, {}).substr(0, 54);
    std::string core = "BM" + std::string(12, '\0');
    // The core header is 12 bytes long with 16-bit sizes, low byte first: 0x012C is 300 and 0x00C8
    // is 200.
    core += withHeader(std::string(12, '\0'), 0, {12, 0, 0, 0, 0x2C, 0x01, 0xC8, 0, 1, 0, 24, 0});
    struct Row {
        const char* what;
        std::string bytes;
        std::optional<PixelSize> size;
    } rows[] = {
        {"info header", info, PixelSize{300, 200}},
        {"core header", core, PixelSize{300, 200}},
        {"top-down rows", withHeader(info, 22, {0x38, 0xFF, 0xFF, 0xFF}), PixelSize{300, 200}},
        {"V5 header", withHeader(info, 14, {124}), PixelSize{300, 200}},
        {"cut short", info.substr(0, 25), std::nullopt},
        {"no BM", withHeader(info, 0, {'P', 'K'}), std::nullopt},
        {"unknown header size", withHeader(info, 14, {41}), std::nullopt},
        {"zero width", withHeader(info, 18, {0, 0, 0, 0}), std::nullopt},
        {"two planes", withHeader(info, 26, {2}), std::nullopt},
        {"7 bits a pixel", withHeader(info, 28, {7}), std::nullopt},
        {"far too wide", withHeader(info, 18, {0, 0, 0, 0x10}), std::nullopt},
        {"text", "hello, this is not a picture at all", std::nullopt},
    };
    // Top-down rows are stored as a negative height, 0xFFFFFF38 being -200, and the size reported
    // is positive. The cut at 25 bytes falls inside the height field, so no size can be given.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::bitmapHeaderSize(row.bytes), row.size);
    }
}

}  // namespace
}  // namespace zanto::testing
