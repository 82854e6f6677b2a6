/*
 * Computes two running checksums: a table-driven CRC-32 over raw bytes, and a 64-bit FNV-1a digest
 * for each day's finishers. The CRC tables are built at compile time, and the register carried
 * between calls makes the value independent of how the bytes were split. Day digests depend on the
 * order of the rows, since each row goes on from what its day already has.
 */
#include "log/archive_digest.h"

#include <array>

namespace zanto {

namespace {

// Eight tables, so that eight bytes go in a step.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables makeTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][i] = c;
    }
    // Entry i of table t is the effect of byte i once t zero bytes have followed it, so eight
    // lookups can be made independently and XORed.
    for (std::size_t t = 1; t < 8; ++t) {
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = tables[t - 1][i];
            tables[t][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr CrcTables crcTables = makeTables();

constexpr std::uint64_t fnvOffset = 14695981039346656037ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;

void fold(std::uint64_t& digest, std::string_view bytes) {
    for (const char c : bytes) {
        digest = (digest ^ static_cast<unsigned char>(c)) * fnvPrime;
    }
    // A field's end, so that "AB","C" and "A","BC" differ.
    digest = (digest ^ 0x1F) * fnvPrime;
}

}  // namespace

void Crc32::update(std::string_view bytes) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    std::uint32_t c = state_;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        const std::uint32_t low =
            c ^ (byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24);
        const std::uint32_t high =
            byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24;
        // The byte with seven more behind it in this step takes table 7, the last one table 0. The
        // old register enters through the first four bytes only.
        c = crcTables[7][low & 0xFF] ^ crcTables[6][(low >> 8) & 0xFF] ^
            crcTables[5][(low >> 16) & 0xFF] ^ crcTables[4][low >> 24] ^ crcTables[3][high & 0xFF] ^
            crcTables[2][(high >> 8) & 0xFF] ^ crcTables[1][(high >> 16) & 0xFF] ^
            crcTables[0][high >> 24];
    }
    for (; at < bytes.size(); ++at) {
        c = (c >> 8) ^ crcTables[0][(c ^ byte(at)) & 0xFF];
    }
    state_ = c;
}

void DayDigests::add(const FinisherRow& row) {
    // A row without a date counts towards its block's day.
    const std::string& day = row.date.empty() ? row.blockDate : row.date;
    // A new day starts at the offset; a known one, restored days included, keeps its digest.
    const auto [found, made] = days_.try_emplace(day, fnvOffset);
    std::uint64_t& digest = found->second;
    // What the day's files show of the finisher; its race's number follows from the day's own
    // races, so it needs no place here.
    fold(digest, row.date);
    fold(digest, row.startTime);
    fold(digest, row.title);
    fold(digest, std::to_string(row.stop.number));
    fold(digest, std::to_string(row.stop.hundredths));
    // "-" keeps a missing gap apart from a gap of 0.
    fold(digest, row.stop.gapHundredths ? std::to_string(*row.stop.gapHundredths) : "-");
    fold(digest, row.stop.note);
}

}  // namespace zanto
