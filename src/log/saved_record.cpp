/*
 * Keeps a small text record beside the archive and compares two such records day by day. The
 * survey reads the archive once and gathers size, CRC-32 and day digests into a record; save
 * writes it as lines of a key, a blank and a value; load parses them back. Comparing a loaded
 * record with a fresh one gives the days whose files need making again. Load and save must agree
 * on keys, number bases and the first line, or an existing record reads as none.
 */
#include "log/saved_record.h"

#include <charconv>
#include <cstdio>

#include "platform/os/exclusive_file.h"

namespace zanto {

namespace {

constexpr std::string_view firstLine = "zanto salvato 1";
constexpr std::size_t maxRecordBytes = std::size_t{16} << 20;

// The whole text has to be the number: an empty text, trailing characters («12x») or a value too
// large for Number give false.
template <typename Number>
bool numberOf(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Padded with zeros to at least `digits`: hex(255, 8) gives «000000ff». Sixteen digits and the
// final zero fit in the buffer.
std::string hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::filesystem::path SavedRecord::pathFor(const std::filesystem::path& archive) {
    std::filesystem::path path = archive;
    path += ".salvato";
    return path;
}

std::optional<SavedRecord> SavedRecord::load(const std::filesystem::path& archive) {
    std::string bytes;
    if (!readWholeFile(pathFor(archive), bytes).ok || bytes.size() > maxRecordBytes) {
        return std::nullopt;
    }
    SavedRecord record;
    std::string_view text = bytes;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; end + 1 would then pass the end of the text, which
        // remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (first) {
            if (line != firstLine) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        // A line without a blank is all key with an empty value, which fails for the number keys.
        // An unknown key is passed over.
        const std::size_t blank = line.find(' ');
        const std::string_view key = line.substr(0, blank);
        const std::string_view value =
            blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        bool good = true;
        if (key == "dimensione") {
            good = numberOf(value, record.size);
        } else if (key == "crc32") {
            good = numberOf(value, record.crc, 16);
        } else if (key == "giorno" || key == "da-rifare") {
            const std::size_t space = value.find(' ');
            const std::string day(value.substr(0, space));
            std::uint64_t digest = 0;
            if (key == "da-rifare") {
                record.unwritten.insert(day);
            } else {
                good = space != std::string_view::npos &&
                       numberOf(value.substr(space + 1), digest, 16);
                // The «-» that save writes for races without a date becomes the empty key again.
                record.days[day == "-" ? std::string() : day] = digest;
            }
        }
        if (!good) {
            return std::nullopt;
        }
    }
    // Still true only for an empty file, which had no first line to check.
    if (first) {
        return std::nullopt;
    }
    return record;
}

FileResult SavedRecord::save(const std::filesystem::path& archive) const {
    std::string text(firstLine);
    text += "\ndimensione " + std::to_string(size) + "\ncrc32 " + hex(crc, 8) + "\n";
    for (const auto& [day, digest] : days) {
        text += "giorno " + (day.empty() ? std::string("-") : day) + " " + hex(digest, 16) + "\n";
    }
    for (const std::string& day : unwritten) {
        text += "da-rifare " + day + "\n";
    }
    return replaceWholeFile(pathFor(archive), text);
}

// Starts from the days left unwritten, so they are made again even with equal digests. With 1 and
// 2 before, and 1 unchanged and 3 now, the result is 2 and 3.
std::set<std::string> changedDays(const SavedRecord& before, const SavedRecord& now) {
    std::set<std::string> days = before.unwritten;
    for (const auto& [day, digest] : now.days) {
        const auto found = before.days.find(day);
        if (found == before.days.end() || found->second != digest) {
            days.insert(day);
        }
    }
    for (const auto& [day, digest] : before.days) {
        if (!now.days.contains(day)) {
            days.insert(day);
        }
    }
    days.erase(std::string());  // races of no day have no rankings
    return days;
}

ArchiveSurvey surveyArchive(const std::filesystem::path& archive,
                            const RaceResultsReader::RowSink& rows,
                            const RaceResultsReader::DamagedSink& damaged) {
    ArchiveSurvey survey;
    RaceResultsReader reader;
    reader.onDamaged(damaged);
    Crc32 crc;
    DayDigests days;
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) {
        days.add(row);
        if (rows) {
            rows(row);
        }
    };
    bool fromStart = true;
    survey.read = readFile(
        archive,
        [&](std::string_view piece) {
            // Size and CRC take in every byte read, even after Ctrl-Z has ended the races, so an
            // edit there still changes the record.
            crc.update(piece);
            survey.record.size += piece.size();
            if (!reader.ended()) {
                reader.feed(piece, sink);
            }
            return true;
        },
        fromStart, ReadLimits{UINT64_MAX});
    // An unended last line may yield one more finisher, so the digests are taken only after this.
    reader.finish(sink);
    survey.record.crc = crc.value();
    survey.record.days = days.days();
    return survey;
}

}  // namespace zanto
