#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace zanto::platform {

// A QR code (ISO/IEC 18004) of some bytes in byte mode at error correction level M, of the
// smallest version from 1 to 10 that holds them (up to 213 bytes): what a phone's camera
// reads to open a link shown on the operator's screen.
class QrCode {
  public:
    // Nothing when the bytes do not fit in version 10.
    static std::optional<QrCode> encode(std::string_view bytes);

    int version() const { return version_; }
    int size() const { return size_; }  // modules a side: 21 for version 1, 4 more a version
    int mask() const { return mask_; }
    bool dark(int x, int y) const { return modules_[static_cast<std::size_t>(y * size_ + x)]; }

    // The code drawn black on white with a quiet zone of four modules, each module `scale`
    // pixels a side.
    Picture picture(int scale) const;

  private:
    explicit QrCode(int version);
    void setFunction(int x, int y, bool isDark);
    void drawFunctionPatterns();
    void drawFinder(int x, int y);
    void drawAlignment(int x, int y);
    void drawFormat(int mask);
    void drawVersion();
    void drawCodewords(const std::vector<unsigned char>& codewords);
    void applyMask(int mask);
    long penalty() const;

    int version_;
    int size_;
    int mask_ = 0;
    std::vector<bool> modules_;
    std::vector<bool> function_;
};

}  // namespace zanto::platform
