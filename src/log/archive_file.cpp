/*
 * Appends to, reads and replaces files, holding each one exclusively while it works and handing
 * failures back as results. Replacing builds on appending: the bytes go to a scratch file beside
 * the target, which then takes the target's place. Settling an interrupted append needs the size
 * the file had before it, which appendToFile passes to its callback before writing.
 */
#include "log/archive_file.h"

#include <algorithm>

#include "platform/os/exclusive_file.h"

namespace zanto {

namespace {

using platform::ExclusiveFile;

constexpr std::size_t pieceBytes = 1 << 20;

}  // namespace

FileResult appendToFile(const std::filesystem::path& path, std::string_view bytes,
                        const std::function<void(std::uint64_t)>& beforeWriting) {
    ExclusiveFile file(path, ExclusiveFile::Access::Append);
    if (!file.isOpen()) {
        return FileResult::failed(file.openError());
    }
    if (beforeWriting) {
        beforeWriting(file.sizeAtOpening());
    }
    FileResult written = file.append(bytes);
    if (written.ok) {
        // Success needs the flush too: when it fails, the bytes just written are cut off again.
        written = file.flushToDisk();
    }
    if (!written.ok) {
        // All or nothing: whatever part of the block got in goes again.
        if (file.cutTo(file.sizeAtOpening()).ok) {
            file.flushToDisk();
        }
    }
    return written;
}

FileResult readFile(const std::filesystem::path& path,
                    const std::function<bool(std::string_view)>& consume, bool& fromStart,
                    ReadLimits limits) {
    fromStart = true;
    ExclusiveFile file(path, ExclusiveFile::Access::Read);
    if (!file.isOpen()) {
        return FileResult::failed(file.openError());
    }
    // What the file held when it was opened, and no more: a file that grows while it is read
    // cannot keep the reading going.
    const std::uint64_t end = file.sizeAtOpening();
    // A file over the limit is read from its tail: 10 bytes with a limit of 4 start at offset 6,
    // and fromStart becomes false.
    std::uint64_t offset = end > limits.maxBytes ? end - limits.maxBytes : 0;
    fromStart = offset == 0;
    std::string piece;
    while (offset < end) {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(pieceBytes, end - offset));
        if (FileResult read = file.readAt(offset, length, piece); !read.ok) {
            return read;
        }
        // An empty piece would leave the offset where it is and the loop without an end.
        if (piece.empty() || !consume(piece)) {
            break;
        }
        // Advances by what came, not by what was asked for, so a short read is simply continued.
        offset += piece.size();
    }
    return {};
}

FileResult readWholeFile(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    bool fromStart = true;
    return readFile(
        path,
        [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        },
        fromStart, ReadLimits{UINT64_MAX});
}

AppendOutcome settleAppend(const std::filesystem::path& path, std::uint64_t size,
                           std::string_view block) {
    ExclusiveFile file(path, ExclusiveFile::Access::Update);
    if (!file.isOpen()) {
        return file.openError() == platform::FileError::Missing ? AppendOutcome::Missing
                                                                : AppendOutcome::Unknown;
    }
    const std::uint64_t fileSize = file.sizeAtOpening();
    // Nothing lies beyond the old size, so no byte of the block is there. The subtraction below
    // also relies on this check, as it would wrap otherwise.
    if (fileSize <= size) {
        return AppendOutcome::Missing;
    }
    std::string there;
    const auto length =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), fileSize - size));
    if (!file.readAt(size, length, there).ok) {
        return AppendOutcome::Unknown;
    }
    if (there != block.substr(0, there.size())) {
        return AppendOutcome::Missing;  // someone else's lines: not ours to touch
    }
    if (there.size() == block.size()) {
        return AppendOutcome::Whole;
    }
    // Part of the block is cut off only when it is the very end of the file. With size 100, a
    // block of 50 and a file of 120, the 20 matching bytes go and the block counts as missing; had
    // the file gone on after them, the cut would take other data too.
    if (fileSize == size + there.size() && file.cutTo(size).ok) {
        file.flushToDisk();
        return AppendOutcome::Missing;
    }
    return AppendOutcome::Unknown;
}

FileResult replaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path scratch = path;
    scratch += ".tmp";
    std::error_code ignored;
    // Appending keeps what a file holds, so a scratch file left from earlier would end up in front
    // of the new bytes.
    std::filesystem::remove(scratch, ignored);
    FileResult written = appendToFile(scratch, bytes);
    if (written.ok) {
        written = platform::replaceFile(scratch, path);
    }
    if (!written.ok) {
        std::filesystem::remove(scratch, ignored);
    }
    return written;
}

}  // namespace zanto
