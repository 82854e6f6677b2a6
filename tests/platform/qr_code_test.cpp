/*
 * Checks the QR encoder from its structure up to a complete round trip. The first tests look at
 * version limits and fixed modules directly on the encoded code. The last one draws each code as a
 * picture, lets writePgm() store it, and has readBack() run an external reader on that file, so a
 * mistake in data, mask or error correction shows as a different text or none.
 */
#include "platform/qr_code.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace zanto::platform {
namespace {

// The code as a plain PGM file, one byte a pixel.
void writePgm(const std::string& path, const Picture& picture) {
    // Binary mode keeps pixel bytes of value 10 from being expanded to two bytes on Windows, which
    // would shift the rest of the image.
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << picture.width() << ' ' << picture.height() << "\n255\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // One channel is enough as the grey value, since the code is drawn in black and white.
            out.put(static_cast<char>(picture.pixel(x, y).r));
        }
    }
}

// What zbarimg reads in the file; nothing when the reader is not on this machine.
std::optional<std::string> readBack(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    FILE* pipe = popen(("zbarimg --quiet --raw '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 512> piece{};
    // fgets() delivers at most 511 characters at a time, so a longer line arrives in several
    // pieces that are joined here.
    while (std::fgets(piece.data(), piece.size(), pipe) != nullptr) {
        text += piece.data();
    }
    pclose(pipe);
    // The reader ends its output with a line break that isn't part of the link. Just one is
    // removed. An empty result is still returned as text, so a code that can't be read fails the
    // comparison and isn't skipped.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
#endif
}

TEST(QrCode, VersionGrowsWithTheBytes) {
    struct Case {
        std::size_t bytes;
        int version;
    } cases[] = {{1, 1}, {14, 1}, {15, 2}, {26, 2}, {84, 5}, {85, 6}, {213, 10}};
    // The pairs sit on both sides of a limit: 14 bytes fit version 1 and 15 need version 2. The
    // side grows by 4 modules a version, from 21 at version 1 to 57 at version 10. 213 bytes is
    // the most that is encoded; 214 gives no code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto code = QrCode::encode(std::string(c.bytes, 'a'));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->version(), c.version);
        EXPECT_EQ(code->size(), c.version * 4 + 17);
    }
    EXPECT_FALSE(QrCode::encode(std::string(214, 'a')));
}

TEST(QrCode, FinderPatternsStandInThreeCorners) {
    const auto code = QrCode::encode("http://192.168.1.20:8765/giudice");
    ASSERT_TRUE(code);
    const int n = code->size();
    // Each pair is the top left module of a pattern 7 modules wide. Along its diagonal, offset 0
    // and 6 are the dark outer ring, 1 is the light ring and 3 the dark centre.
    for (auto [x, y] : {std::pair{0, 0}, {n - 7, 0}, {0, n - 7}}) {
        SCOPED_TRACE(x * 1000 + y);
        EXPECT_TRUE(code->dark(x, y));
        EXPECT_TRUE(code->dark(x + 3, y + 3));
        EXPECT_FALSE(code->dark(x + 1, y + 1));
        EXPECT_TRUE(code->dark(x + 6, y + 6));
    }
    EXPECT_TRUE(code->dark(8, n - 8)) << "the dark module";
}

TEST(QrCode, APhoneReadsBackTheLink) {
    testing::TempFolder folder;
    const std::string links[] = {
        "A",
        "http://127.0.0.1:8765/",
        "http://192.168.100.200:8765/giudice#t=0123456789abcdef0123456789abcdef01234567",
        std::string(150, 'z') + "/fine",
    };
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        const auto code = QrCode::encode(link);
        ASSERT_TRUE(code);
        const std::string file = (folder.path() / "qr.pgm").string();
        writePgm(file, code->picture(4));
        const auto read = readBack(file);
        if (!read) {
            // Skipping leaves the whole test at the first link, so without the reader no link is
            // compared.
            GTEST_SKIP() << "zbarimg is not here to read it back";
        }
        EXPECT_EQ(*read, link) << "version " << code->version() << " mask " << code->mask();
    }
}

}  // namespace
}  // namespace zanto::platform
