/*
 * Builds a file-system-friendly name from a readable part, at most 40 characters of the folder's
 * own name, and 16 hex digits that tell apart folders of the same name.
 */
#include "log/state_name.h"

#include <cstdint>
#include <cstdio>

#include "platform/os/file_error.h"

namespace zanto {

std::string stateNameFor(const std::filesystem::path& folder) {
    // FNV-1a over the bytes of the path as the system spells it: the same every run.
    std::uint64_t digest = 0xcbf29ce484222325u;
    const auto& native = folder.native();
    for (const auto unit : native) {
        // Wide units are digested low byte first; the mask drops any sign extension.
        auto value = static_cast<std::uint64_t>(unit);
        for (std::size_t byte = 0; byte < sizeof unit; ++byte) {
            digest = (digest ^ (value & 0xFF)) * 0x100000001b3u;
            value >>= 8;
        }
    }
    std::string name;
    for (const char c : platform::pathText(folder.filename())) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        // «Gara 1» becomes «Gara_1».
        name += plain ? c : '_';
        if (name.size() == 40) {
            break;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    // A path ending in a separator has an empty filename, hence the fallback.
    return (name.empty() ? std::string("zanto") : name) + "-" + hex;
}

}  // namespace zanto
