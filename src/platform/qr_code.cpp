/*
 * Turns a short byte string into a QR code's grid of modules and that grid into a picture.
 * Encoding picks the smallest version that holds the bytes, packs them into a bit stream, splits
 * that into blocks with Reed-Solomon codewords and interleaves them. The fixed patterns must be
 * drawn before the codewords, because drawing them marks their modules in `function_`, and both
 * the codeword placement and the masking step around marked modules. Eight masks are then tried in
 * place, each one undone before the next, and the one with the lowest penalty stays.
 */
#include "platform/qr_code.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace zanto::platform {

namespace {

// The tables below are indexed by version, with an unused 0 in front, so raising this limit means
// extending all three.
constexpr int maxVersion = 10;
// Level M, versions 1 to 10: error correction codewords per block, blocks, and all codewords.
constexpr std::array<int, maxVersion + 1> eccPerBlock{0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26};
// Together with the other tables this gives the split of version 8: 4 blocks of 22 correction
// codewords take 88 of 242, leaving 154 for data.
constexpr std::array<int, maxVersion + 1> blocksOf{0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5};
constexpr std::array<int, maxVersion + 1> codewordsOf{0,   26,  44,  70,  100, 134,
                                                      172, 196, 242, 292, 346};
// Goes above the three mask bits in the format data, so at level M that data equals the mask
// number.
constexpr int levelMFormatBits = 0;

// Codewords left for mode, count, bytes and padding once correction is taken off: version 1 has 26
// - 10 * 1 = 16, version 10 has 346 - 26 * 5 = 216.
int dataCodewords(int version) {
    return codewordsOf[static_cast<std::size_t>(version)] -
           eccPerBlock[static_cast<std::size_t>(version)] *
               blocksOf[static_cast<std::size_t>(version)];
}

// Bits of the byte-mode segment: mode, count, the bytes.
int segmentBits(int version, std::size_t bytes) {
    // The count field grows from 8 to 16 bits at version 10. There 213 bytes need 4 + 16 + 1704 =
    // 1724 of 1728 bits, and one more byte would no longer fit.
    return 4 + (version < 10 ? 8 : 16) + static_cast<int>(bytes) * 8;
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
unsigned char multiply(unsigned char a, unsigned char b) {
    // Works from the highest bit of `b` down: double the sum, then add `a` if the bit is set.
    // Addition in this field is XOR.
    unsigned z = 0;
    for (int i = 7; i >= 0; --i) {
        // When doubling pushes a bit past the eighth, the XOR with 0x11D removes it and keeps `z`
        // within a byte: 0x80 times 2 gives 0x100 ^ 0x11D = 0x1D.
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((b >> i) & 1u) * a;
    }
    return static_cast<unsigned char>(z);
}

// The generator polynomial, the product of (x - 2^i) for i from 0 to degree - 1, highest power
// first. The leading coefficient is always 1 and is not stored: degree 2 gives {3, 2} for x^2 + 3x
// + 2. `degree` must be at least 1, since `back()` needs an element.
std::vector<unsigned char> divisor(int degree) {
    std::vector<unsigned char> result(static_cast<std::size_t>(degree), 0);
    result.back() = 1;
    unsigned char root = 1;
    for (int i = 0; i < degree; ++i) {
        for (std::size_t j = 0; j < result.size(); ++j) {
            result[j] = multiply(result[j], root);
            if (j + 1 < result.size()) {
                // Reads the next coefficient before the loop has changed it, so going upwards
                // through `j` is what makes the in-place update right.
                result[j] ^= result[j + 1];
            }
        }
        root = multiply(root, 0x02);
    }
    return result;
}

// Polynomial long division with `result` as a shift register; what is left after the last byte is
// the block's error correction. `by` leaves out its leading 1, whose term is the front byte that
// gets shifted out.
std::vector<unsigned char> remainder(const std::vector<unsigned char>& data,
                                     const std::vector<unsigned char>& by) {
    std::vector<unsigned char> result(by.size(), 0);
    for (unsigned char b : data) {
        const unsigned char factor = b ^ result.front();
        result.erase(result.begin());
        result.push_back(0);
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] ^= multiply(by[i], factor);
        }
    }
    return result;
}

// Whether `mask` flips the module in column x and row y. The numbers are those written into the
// format bits, by which a reader undoes the mask, so the cases cannot be reordered.
bool maskBit(int mask, int x, int y) {
    switch (mask) {
        case 0:
            return (x + y) % 2 == 0;
        case 1:
            return y % 2 == 0;
        case 2:
            return x % 3 == 0;
        case 3:
            return (x + y) % 3 == 0;
        case 4:
            return (x / 3 + y / 2) % 2 == 0;
        case 5:
            return x * y % 2 + x * y % 3 == 0;
        case 6:
            return (x * y % 2 + x * y % 3) % 2 == 0;
        default:
            return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

// Centre coordinates used for both rows and columns. The first is fixed at 6 and the others are
// set backwards from size - 7 in even steps, so any uneven gap falls after the first. Version 7,
// size 45: count 3, step 35 / 4 * 2 = 16, giving 6, 22, 38.
std::vector<int> alignmentPositions(int version, int size) {
    if (version == 1) {
        return {};
    }
    const int count = version / 7 + 2;
    const int step = (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> positions(static_cast<std::size_t>(count));
    positions[0] = 6;
    for (int i = count - 1, at = size - 7; i >= 1; --i, at -= step) {
        positions[static_cast<std::size_t>(i)] = at;
    }
    return positions;
}

}  // namespace

// `size_` is declared before the two grids, so it is already set when they are sized from it.
QrCode::QrCode(int version)
    : version_(version),
      size_(version * 4 + 17),
      modules_(static_cast<std::size_t>(size_ * size_), false),
      function_(static_cast<std::size_t>(size_ * size_), false) {}

std::optional<QrCode> QrCode::encode(std::string_view bytes) {
    int version = 1;
    // The version is tested again at each turn because both the capacity and the width of the
    // count field depend on it.
    while (version <= maxVersion &&
           segmentBits(version, bytes.size()) > dataCodewords(version) * 8) {
        ++version;
    }
    if (version > maxVersion) {
        return std::nullopt;
    }
    const int capacityBits = dataCodewords(version) * 8;

    // The bit stream: mode 0100, the count, the bytes, a terminator, then pad bytes.
    std::vector<bool> bits;
    const auto put = [&bits](unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            bits.push_back(((value >> i) & 1u) != 0);
        }
    };
    put(0x4, 4);
    put(static_cast<unsigned>(bytes.size()), version < 10 ? 8 : 16);
    for (char c : bytes) {
        put(static_cast<unsigned char>(c), 8);
    }
    // Mode, count and whole bytes always end four bits past a byte boundary, so the four zero bits
    // fit and close that byte; the fill on the next line then adds nothing.
    put(0, std::min(4, capacityBits - static_cast<int>(bits.size())));
    put(0, (8 - static_cast<int>(bits.size() % 8)) % 8);
    // The XOR swaps the pad between 0xEC and 0x11 at each turn until the capacity is filled
    // exactly.
    for (unsigned pad = 0xEC; static_cast<int>(bits.size()) < capacityBits; pad ^= 0xEC ^ 0x11) {
        put(pad, 8);
    }
    std::vector<unsigned char> data(bits.size() / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // The first bit of the stream becomes the highest bit of its byte, the order in which
        // drawCodewords takes them out again.
        data[i >> 3] = static_cast<unsigned char>(data[i >> 3] | (bits[i] ? 0x80 >> (i & 7) : 0));
    }

    // Blocks with their error correction, interleaved.
    const int blockCount = blocksOf[static_cast<std::size_t>(version)];
    const int eccLength = eccPerBlock[static_cast<std::size_t>(version)];
    const int raw = codewordsOf[static_cast<std::size_t>(version)];
    // Blocks differ by at most one data codeword, and the short ones come first. Version 8: 242
    // over 4 blocks leaves 2, so two blocks hold 60 - 22 = 38 data codewords and two hold 39, 154
    // in all. When the division is even, every block counts as short.
    const int shortBlocks = blockCount - raw % blockCount;
    const int shortLength = raw / blockCount;
    const std::vector<unsigned char> by = divisor(eccLength);
    std::vector<std::vector<unsigned char>> blocks;
    for (int i = 0, at = 0; i < blockCount; ++i) {
        const int length = shortLength - eccLength + (i < shortBlocks ? 0 : 1);
        std::vector<unsigned char> block(data.begin() + at, data.begin() + at + length);
        at += length;
        const std::vector<unsigned char> ecc = remainder(block, by);
        if (i < shortBlocks) {
            block.push_back(0);  // a place the long blocks fill; skipped below
        }
        block.insert(block.end(), ecc.begin(), ecc.end());
        blocks.push_back(std::move(block));
    }
    std::vector<unsigned char> codewords;
    // Takes the first codeword of each block, then the second, and so on. The place added to short
    // blocks keeps the correction codewords of all blocks in the same columns; its own column is
    // left out for them.
    for (std::size_t i = 0; i < blocks.front().size(); ++i) {
        for (std::size_t j = 0; j < blocks.size(); ++j) {
            if (i != static_cast<std::size_t>(shortLength - eccLength) ||
                static_cast<int>(j) >= shortBlocks) {
                codewords.push_back(blocks[j][i]);
            }
        }
    }

    QrCode code(version);
    code.drawFunctionPatterns();
    code.drawCodewords(codewords);
    // The mask with the lowest penalty.
    long best = -1;
    for (int mask = 0; mask < 8; ++mask) {
        code.applyMask(mask);
        code.drawFormat(mask);
        const long score = code.penalty();
        // Strictly lower, so the lowest mask number wins a tie. The format bits are drawn before
        // scoring because their modules count in the penalty too.
        if (best < 0 || score < best) {
            best = score;
            code.mask_ = mask;
        }
        code.applyMask(mask);  // undone: a mask is its own inverse
    }
    code.applyMask(code.mask_);
    // The last trial left the format bits of mask 7 behind, so they are written again for the
    // chosen one.
    code.drawFormat(code.mask_);
    return code;
}

// Sets the colour and reserves the module: codewords and masks leave it alone from then on.
// Drawing over a reserved module is allowed and the last colour stays.
void QrCode::setFunction(int x, int y, bool isDark) {
    const auto i = static_cast<std::size_t>(y * size_ + x);
    modules_[i] = isDark;
    function_[i] = true;
}

void QrCode::drawFunctionPatterns() {
    // The timing lines run the full width here; the finders drawn next overwrite their ends.
    for (int i = 0; i < size_; ++i) {
        setFunction(6, i, i % 2 == 0);
        setFunction(i, 6, i % 2 == 0);
    }
    drawFinder(3, 3);
    drawFinder(size_ - 4, 3);
    drawFinder(3, size_ - 4);
    const std::vector<int> positions = alignmentPositions(version_, size_);
    const auto last = positions.size() ? positions.size() - 1 : 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        for (std::size_t j = 0; j < positions.size(); ++j) {
            // These three corners already hold finders, so an alignment pattern there would damage
            // them. Version 7 has 3 x 3 centres, of which 6 are drawn.
            const bool onFinder =
                (i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0);
            if (!onFinder) {
                drawAlignment(positions[i], positions[j]);
            }
        }
    }
    drawFormat(0);  // its place taken; the bits come with the mask
    drawVersion();
}

void QrCode::drawFinder(int x, int y) {
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            // Rings around the centre: 0 and 1 are the dark core, 2 is light, 3 is dark, and 4 is
            // the light separator, part of which lies off the grid and is clipped.
            const int distance = std::max(std::abs(dx), std::abs(dy));
            const int xx = x + dx;
            const int yy = y + dy;
            if (xx >= 0 && xx < size_ && yy >= 0 && yy < size_) {
                setFunction(xx, yy, distance != 2 && distance != 4);
            }
        }
    }
}

void QrCode::drawAlignment(int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            setFunction(x + dx, y + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    }
}

void QrCode::drawFormat(int mask) {
    // Five data bits are followed by ten check bits, the remainder of dividing by 0x537. The final
    // XOR keeps the result from being all light: for mask 0 data and remainder are both 0, and
    // 0x5412 itself is drawn.
    const int data = levelMFormatBits << 3 | mask;
    int rest = data;
    for (int i = 0; i < 10; ++i) {
        rest = (rest << 1) ^ ((rest >> 9) * 0x537);
    }
    const int bits = (data << 10 | rest) ^ 0x5412;
    const auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i) {
        setFunction(8, i, bit(i));
    }
    // Bits 6 to 8 turn the corner by the top left finder and jump over row 6 and column 6, which
    // belong to the timing lines.
    setFunction(8, 7, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i) {
        setFunction(14 - i, 8, bit(i));
    }
    // The second copy is split between the other two finders: eight bits run in from the right
    // edge, seven run down to the bottom edge.
    for (int i = 0; i < 8; ++i) {
        setFunction(size_ - 1 - i, 8, bit(i));
    }
    for (int i = 8; i < 15; ++i) {
        setFunction(8, size_ - 15 + i, bit(i));
    }
    setFunction(8, size_ - 8, true);
}

void QrCode::drawVersion() {
    if (version_ < 7) {
        return;
    }
    // The version in six bits followed by a twelve-bit remainder makes 18 bits, drawn as two
    // blocks mirrored across the diagonal, one beside the top right finder and one above the
    // bottom left.
    int rest = version_;
    for (int i = 0; i < 12; ++i) {
        rest = (rest << 1) ^ ((rest >> 11) * 0x1F25);
    }
    const long bits = static_cast<long>(version_) << 12 | rest;
    for (int i = 0; i < 18; ++i) {
        const bool isDark = ((bits >> i) & 1) != 0;
        const int a = size_ - 11 + i % 3;
        const int b = i / 3;
        setFunction(a, b, isDark);
        setFunction(b, a, isDark);
    }
}

void QrCode::drawCodewords(const std::vector<unsigned char>& codewords) {
    std::size_t i = 0;
    const std::size_t total = codewords.size() * 8;
    for (int right = size_ - 1; right >= 1; right -= 2) {
        // Column 6 is the vertical timing line, so the pairs shift by one there and go on with 5
        // and 4, 3 and 2, 1 and 0.
        if (right == 6) {
            right = 5;
        }
        for (int vertical = 0; vertical < size_; ++vertical) {
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                // Every size is one more than a multiple of 4, so the rightmost pair runs upward
                // and the direction then alternates; the shift past column 6 does not upset this.
                const bool upward = ((right + 1) & 2) == 0;
                const int y = upward ? size_ - 1 - vertical : vertical;
                const auto at = static_cast<std::size_t>(y * size_ + x);
                // Some versions have more free modules than bits. Version 2 has 359 for 44 * 8 =
                // 352, so seven stay light here, though a mask may still flip them.
                if (!function_[at] && i < total) {
                    modules_[at] = ((codewords[i >> 3] >> (7 - (i & 7))) & 1) != 0;
                    ++i;
                }
            }
        }
    }
}

void QrCode::applyMask(int mask) {
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const auto at = static_cast<std::size_t>(y * size_ + x);
            if (!function_[at] && maskBit(mask, x, y)) {
                modules_[at] = !modules_[at];
            }
        }
    }
}

long QrCode::penalty() const {
    long score = 0;
    // Runs of five or more of one colour, along rows and columns.
    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < size_; ++a) {
            int run = 0;
            bool colour = false;
            for (int b = 0; b < size_; ++b) {
                const bool here = pass == 0 ? dark(b, a) : dark(a, b);
                if (b > 0 && here == colour) {
                    ++run;
                    // A run scores 3 on reaching five modules and 1 for each further one, so a run
                    // of seven adds 5.
                    if (run == 5) {
                        score += 3;
                    } else if (run > 5) {
                        ++score;
                    }
                } else {
                    colour = here;
                    run = 1;
                }
            }
        }
    }
    // Blocks of 2 x 2 of one colour.
    for (int y = 0; y + 1 < size_; ++y) {
        for (int x = 0; x + 1 < size_; ++x) {
            const bool c = dark(x, y);
            // Squares may overlap: a 3 x 3 area of one colour holds four and adds 12.
            if (c == dark(x + 1, y) && c == dark(x, y + 1) && c == dark(x + 1, y + 1)) {
                score += 3;
            }
        }
    }
    // Dark and light far from even.
    const long darkCount = std::count(modules_.begin(), modules_.end(), true);
    const long total = static_cast<long>(modules_.size());
    // Whole steps of 5 percent away from half dark, ten points each. With 441 modules, 265 dark
    // gives (890 + 440) / 441 - 1 = 2, so 20 points, while 220 dark gives 0.
    const long k = (std::abs(darkCount * 20 - total * 10) + total - 1) / total - 1;
    return score + std::max(0L, k) * 10;
}

Picture QrCode::picture(int scale) const {
    constexpr int quiet = 4;
    // Version 1 at scale 4 is (21 + 8) * 4 = 116 pixels a side. The picture starts out white, so
    // only dark modules are painted.
    const int side = (size_ + 2 * quiet) * scale;
    Picture out(side, side, rgb(255, 255, 255));
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            if (!dark(x, y)) {
                continue;
            }
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    out.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, rgb(0, 0, 0));
                }
            }
        }
    }
    return out;
}

}  // namespace zanto::platform
