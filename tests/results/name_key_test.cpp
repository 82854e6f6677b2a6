#include "results/name_key.h"

#include <gtest/gtest.h>

namespace zanto {
namespace {

TEST(NameKey, NamesCompareAsTheyAreMeant) {
    struct Row {
        const char* typed;
        const char* key;
    } rows[] = {
        {"CONTI ZO\xC3\x8B", "CONTI ZOE"},         // precomposed
        {"Conti Zoe\xCC\x88", "CONTI ZOE"},        // a combining diaeresis
        {"  zo\xC3\xAB \t  conti ", "ZOE CONTI"},  // blanks around and between
        {"Nicol\xC3\xB2", "NICOLO"},               // an accent
        {"NICOLO'", "NICOLO"},                     // the keyboard's accent
        {"Nicolo\xE2\x80\x99 D'Amico", "NICOLO D'AMICO"},
        {"D\xE2\x80\x99"
         "Amico",
         "D'AMICO"},                 // a typographic apostrophe
        {"DELL'ORTO", "DELL'ORTO"},  // an apostrophe inside a name stays
        {"Ionu\xC8\x9B \xC8\x98"
         "erban",
         "IONUT SERBAN"},  // Romanian comma letters
        {"\xC5\x81ukasz Stra\xC3\x9F"
         "e",
         "LUKASZ STRASSE"},
        {"\xC3\x86sa \xC5\x92"
         "dipe",
         "AESA OEDIPE"},
        {"PERCH\xC8", "PERCHE"},                   // not UTF-8: the log's own code page
        {"\xE6\x9D\x8E Wei", "\xE6\x9D\x8E WEI"},  // a letter without a Latin base is kept
        {"", ""},
        {"   ", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(nameKey(row.typed), row.key);
    }
}

}  // namespace
}  // namespace zanto
