#include "plan/seed_times.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

TEST(SeedTimes, EachRunnersBestTimeOverTheWholeArchive) {
    TempFolder folder;
    folder.write("zanto.dat",
                 "START>14-03-2002 10:00:00\r\n60 M\r\nSTOP  1]     8.50 1\r\n"
                 "STOP  2]     8.70    +0.20 2 CADUTO\r\n\r\n"
                 "START>14-03-2003 10:00:00\r\nstop  1]     8.40 1\r\nSTOP  2]     8.90 2\r\n"
                 "STOP  3]     9.00 77\r\nSTOP  4]     9.10 ROSSI\r\nSTOP  5]     0.00 3\r\n"
                 "STOP  6]     9.3 3\r\n\r\nSTOP  1]     7.00 4\r\n\x1A"
                 "STOP  1]     1.00 1\r\n");
    const StartList list = StartList::read("Pettorale\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
    SeedTimes times;
    ASSERT_TRUE(readSeedTimes(folder.path() / "zanto.dat", list, times).ok);
    // 77 is not in the list, 3 has only a zero and a line that does not read, 5 never ran,
    // and nothing after Ctrl-Z is data.
    EXPECT_EQ(times, (SeedTimes{{1, 840}, {2, 870}, {4, 700}}));
    SeedTimes none;
    EXPECT_TRUE(readSeedTimes(folder.path() / "nessuno.dat", list, none).ok);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace zanto
