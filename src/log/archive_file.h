#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/os/file_error.h"

namespace zanto {

using platform::FileError;
using platform::FileResult;

// Only a regular file is ever opened for reading or appending: a FIFO, a device or a folder of
// that name is refused without waiting on it. Every open is exclusive for one operation:
// another program holding the file makes it fail.

// Appends all of the bytes or none of them: a write that fails part-way cuts the file back to
// the size it had before. Creates a missing file and never truncates what was there.
// `beforeWriting`, when given, learns that size once the file is held, before any byte goes in.
FileResult appendToFile(const std::filesystem::path& path, std::string_view bytes,
                        const std::function<void(std::uint64_t)>& beforeWriting = {});

// Hands the file's bytes to `consume` piece by piece, reading no more than the file held when it
// was opened, and only its last `maxBytes` of them; `consume` returns false to stop early.
// `fromStart` tells, before the first piece, whether the pieces begin at the start of the file.
struct ReadLimits {
    std::uint64_t maxBytes = std::uint64_t{1} << 30;
};
FileResult readFile(const std::filesystem::path& path,
                    const std::function<bool(std::string_view)>& consume, bool& fromStart,
                    ReadLimits limits = {});
FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes);

// Replaces the file whole: readers find the old bytes or the new ones, never half of them.
FileResult replaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Whether an append of `block` that began when the file held `size` bytes reached the file
// whole. The remains of one that did not finish (a start of the block after `size`) are cut
// off, so that the block can be appended again, once.
enum class AppendOutcome { Whole, Missing, Unknown };
AppendOutcome settleAppend(const std::filesystem::path& path, std::uint64_t size,
                           std::string_view block);

}  // namespace zanto
