#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <filesystem>

#include "log/archive_file.h"
#include "platform/item_list.h"

namespace zanto {

// Cuts the bytes of an archive file into its lines as they are read, piece by piece, keeping the
// first `width` characters of each. Line rules: a line ends at CR (one LF right after it belongs
// to the line end), a lone LF is part of the line, Ctrl-Z ends the data, the last line needs no
// end.
class ArchiveLineCutter {
  public:
    explicit ArchiveLineCutter(std::size_t width) : lines_(width) {}

    // A hint of how many bytes will come.
    void expect(std::uint64_t bytes);
    // The next bytes of the file. False once Ctrl-Z has ended the data: nothing more is needed.
    bool feed(std::string_view bytes);
    // The bytes up to the first line end are the tail of a line that began before the part of
    // the file being read, and are no line of their own.
    void skipFirstLine() { skipping_ = true; }
    // The lines, once every byte has been fed.
    platform::ItemList finish();

  private:
    void endLine();

    platform::ItemList lines_;
    std::string current_;
    bool lineOpen_ = false;  // bytes of a line have come since the last line end
    bool afterCr_ = false;   // the last byte was a CR: an LF now belongs to the line end
    bool ended_ = false;
    bool skipping_ = false;
};

// The lines of an archive file, each cut to `width`, read within the limits. When the limits
// leave out the start of the file, the line the read began inside is left out too.
struct ArchiveRead {
    FileResult result;
    bool fromStart = true;
    platform::ItemList lines;
};
ArchiveRead readArchiveLines(const std::filesystem::path& path, std::size_t width,
                             ReadLimits limits = {});

// Every line of the bytes, whole.
std::vector<std::string> archiveLines(std::string_view bytes);

}  // namespace zanto
