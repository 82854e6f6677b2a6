#include "log/archive_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "log/archive_lines.h"
#include "log/race_log.h"
#include "log_window.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

using testing::FileSizeLimit;

class ArchiveFileTest : public ::testing::Test, public testing::LogWindow {};

TEST_F(ArchiveFileTest, OnlyARegularFileIsRead) {
    struct Row {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } rows[] = {
        {"FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero",
         [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"folder", [](const auto& path) { std::filesystem::create_directory(path); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(archive);
        row.make(archive);
        window.setItems(410, std::make_shared<platform::ItemList>(60));
        window.addItem(410, "before");

        ::testing::internal::CaptureStderr();
        log.loadArchive();  // must come back: no wait on the FIFO, no endless read
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(window.itemCount(410), 0);
        EXPECT_EQ(window.selectedItem(410), -1);
        EXPECT_NE(said.find("zanto.dat cannot be read (it is not a regular file)"),
                  std::string::npos)
            << said;
        log.appendLogLine("start");
        EXPECT_FALSE(log.saveArchive().ok) << "nothing is written into it either";
    }
}

TEST_F(ArchiveFileTest, AFileThatCannotBeAppendedToIsStillListed) {
    folder.write("zanto.dat", "EARLIER RACE\r\n\r\n");
    // Root may write any file, so the listing runs as an ordinary user for whom the file is
    // read-only.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(archive.c_str(), 0444), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        if (appendToFile(archive, "").ok) {
            ::_exit(4);  // the file is not read-only after all: the case is not made
        }
        log.loadArchive();
        const std::string items = std::to_string(window.itemCount(410)) + " " +
                                  std::to_string(window.selectedItem(410)) + " " +
                                  window.item(410, 0);
        if (::write(report[1], items.data(), items.size()) < 0) {
            ::_exit(5);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    char buffer[256] = {};
    const ssize_t got = ::read(report[0], buffer, sizeof buffer - 1);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
              "2 1 EARLIER RACE" + std::string(48, ' '));
}

TEST_F(ArchiveFileTest, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
    folder.write("zanto.dat", "OLD\r\n");
    log.appendLogLine(std::string(100, 'a'));
    log.appendLogLine("STOP141]");
    {
        FileSizeLimit full(5 + 40);  // room for 40 bytes of the block
        const FileResult saved = log.saveArchive();
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.reason, "File too large");
        EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n") << "no half-written line stays";
        EXPECT_EQ(appendToFile(archive, "x").ok, true);
        EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\nx") << "room was made by the cut";
        ::truncate(archive.c_str(), 5);
    }
    ASSERT_TRUE(log.saveArchive().ok) << "space freed: the retry";
    EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n" + std::string(100, 'A') + "\r\nSTOP141]\r\n\r\n");
}

TEST(ArchiveLineCutter, GivesTheSameLinesHoweverTheBytesArriveInPieces) {
    const std::string bytes = "a\r\nbb\rc\nd\r\r\n\n" + std::string(70, 'x') + "\r\ntail";
    const std::vector<std::string> whole = archiveLines(bytes);
    ASSERT_EQ(whole, (std::vector<std::string>{"a", "bb", "c\nd", "", "\n" + std::string(70, 'x'),
                                               "tail"}));
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        for (std::size_t second = cut; second <= bytes.size(); second += 3) {
            SCOPED_TRACE("pieces end at " + std::to_string(cut) + ", " + std::to_string(second));
            ArchiveLineCutter cutter(60);
            cutter.feed(std::string_view(bytes).substr(0, cut));
            cutter.feed(std::string_view(bytes).substr(cut, second - cut));
            cutter.feed(std::string_view(bytes).substr(second));
            const platform::ItemList items = cutter.finish();
            ASSERT_EQ(items.size(), whole.size());
            for (std::size_t i = 0; i < whole.size(); ++i) {
                ASSERT_EQ(items.stored(i), whole[i].substr(0, 60));
            }
        }
    }
}

TEST(ArchiveFileRead, ReadsNoMoreThanItsLimitFromTheEnd) {
    TempFolder folder;
    folder.write("big", "FIRST LINE\r\nSECOND\r\nTHIRD\r\n");
    const auto path = folder.path() / "big";
    struct Row {
        std::uint64_t limit;
        bool fromStart;
        std::vector<std::string> lines;
    } rows[] = {
        {1000, true, {"FIRST LINE", "SECOND", "THIRD"}},
        {27, true, {"FIRST LINE", "SECOND", "THIRD"}},
        {26, false, {"SECOND", "THIRD"}},  // the cut first line is not shown
        {15, false, {"THIRD"}},
        {7, false, {}},  // whether it began a line is not known: it counts as cut
        {1, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.limit);
        const ArchiveRead read = readArchiveLines(path, 60, ReadLimits{row.limit});
        ASSERT_TRUE(read.result.ok);
        EXPECT_EQ(read.fromStart, row.fromStart);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < read.lines.size(); ++i) {
            lines.emplace_back(read.lines.stored(i));
        }
        EXPECT_EQ(lines, row.lines);
    }
}

TEST(SettleAppend, TellsAWholeBlockFromTheRemainsOfOneCutShort) {
    const std::string before = "OLD\r\n";
    const std::string block = "START\r\nSTOP\r\n\r\n";
    struct Row {
        const char* what;
        std::string file;
        AppendOutcome outcome;
        std::string after;
    } rows[] = {
        {"block whole", before + block, AppendOutcome::Whole, before + block},
        {"block whole, more after it", before + block + "NEXT", AppendOutcome::Whole,
         before + block + "NEXT"},
        {"nothing of it", before, AppendOutcome::Missing, before},
        {"cut short", before + block.substr(0, 9), AppendOutcome::Missing, before},
        {"someone else's lines", before + "OTHER\r\n", AppendOutcome::Missing,
         before + "OTHER\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        folder.write("zanto.dat", row.file);
        EXPECT_EQ(settleAppend(folder.path() / "zanto.dat", before.size(), block), row.outcome);
        EXPECT_EQ(folder.read("zanto.dat"), row.after);
    }
}

}  // namespace
}  // namespace zanto
