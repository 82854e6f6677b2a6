/*
 * Puts the race archive through real files in a temporary folder: it is read back as list lines, a
 * block is appended to it, and the end is examined to learn whether that block arrived. Reading
 * accepts regular files alone, takes no more than a limit counted from the end and shortens lines
 * to a given width. Appending is all or nothing, as a write that stops part-way is cut back to the
 * old end. The fixture's tests go through RaceLog and the window's list 410; the others call the
 * line cutter, the reader and settleAppend directly.
 */
#include "log/archive_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifdef _WIN32
// The server end of a named pipe, waiting for someone to open it as a file would be opened:
// a few instances, as every open (the list's, the save's) takes one.
class NamedPipe {
  public:
    // path_ is declared before the handles, so it is ready when the body uses it. An instance that
    // can't be made holds INVALID_HANDLE_VALUE, which the destructor skips.
    explicit NamedPipe(const std::wstring& name) : path_(L"\\\\.\\pipe\\" + name) {
        for (HANDLE& instance : instances_) {
            instance =
                CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        }
    }
    ~NamedPipe() {
        for (HANDLE instance : instances_) {
            if (instance != INVALID_HANDLE_VALUE) {
                CloseHandle(instance);
            }
        }
    }
    // The object owns its handles, and a copy would close them a second time.
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // Asks about the first instance, as one is enough for the path to exist.
    bool made() const { return instances_[0] != INVALID_HANDLE_VALUE; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    HANDLE instances_[8];
};
#endif

// LogWindow supplies what the tests use by name: folder, the archive path, window and log.
class ArchiveFileTest : public ::testing::Test, public testing::LogWindow {};

TEST_F(ArchiveFileTest, OnlyARegularFileIsRead) {
    // Each row makes something that is not a regular file and gives its path.
    struct Row {
        const char* what;
        // Called inside the loop, after the leftovers of the row before are removed, because
        // several rows use the same path.
        std::function<std::filesystem::path()> make;
    };
#ifdef _WIN32
    NamedPipe pipe(L"zanto-test-" + folder.path().filename().wstring());
    ASSERT_TRUE(pipe.made());
    const Row rows[] = {
        {"named pipe", [&] { return pipe.path(); }},
        {"the NUL device", [] { return std::filesystem::path(L"\\\\.\\NUL"); }},
        {"folder",
         [&] {
             std::filesystem::create_directory(archive);
             return archive;
         }},
    };
#else
    const Row rows[] = {
        {"FIFO",
         [&] {
             // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has
             // to return a path.
             EXPECT_EQ(::mkfifo(archive.c_str(), 0644), 0);
             return archive;
         }},
        {"link to /dev/zero",
         [&] {
             std::filesystem::create_symlink("/dev/zero", archive);
             return archive;
         }},
        {"folder",
         [&] {
             std::filesystem::create_directory(archive);
             return archive;
         }},
    };
#endif
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // For a symbolic link this removes the link itself, not the device it points to.
        std::filesystem::remove_all(archive);
        const std::filesystem::path path = row.make();
        RaceLog rowLog(window, 400, 410, path);
        window.setItems(410, std::make_shared<platform::ItemList>(60));
        // Gives the list something to lose, so the count of 0 below shows that a refused load
        // empties it.
        window.addItem(410, "before");

        ::testing::internal::CaptureStderr();
        rowLog.loadArchive();  // must come back: no wait on the pipe, no endless read
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(window.itemCount(410), 0);
        EXPECT_EQ(window.selectedItem(410), -1);
        EXPECT_NE(said.find(platform::pathText(path) +
                            " non si pu\xC3\xB2 leggere (non \xC3\xA8 un file normale)"),
                  std::string::npos)
            << said;
        // Gives the save a line to write, so that it has something to refuse.
        rowLog.appendLogLine("start");
        EXPECT_FALSE(rowLog.saveArchive().ok) << "nothing is written into it either";
    }
}

TEST_F(ArchiveFileTest, AFileThatCannotBeAppendedToIsStillListed) {
    folder.write("zanto.dat", "EARLIER RACE\r\n\r\n");
    // Two items, index 1 selected, and the first item filled up with 48 blanks from 12 to 60
    // characters. The empty line of the file is the second item.
    const std::string listed = "2 1 EARLIER RACE" + std::string(48, ' ');
    // Packs the three answers into one string, which the child process below can send through a
    // pipe.
    auto listing = [this] {
        log.loadArchive();
        return std::to_string(window.itemCount(410)) + " " +
               std::to_string(window.selectedItem(410)) + " " + window.item(410, 0);
    };
#ifdef _WIN32
    // The read-only attribute: no one may write the file, whatever their rights.
    using std::filesystem::perms;
    std::filesystem::permissions(archive,
                                 perms::owner_read | perms::group_read | perms::others_read);
    // Appending nothing tells whether the file can be written without changing what it holds.
    const bool readOnly = !appendToFile(archive, "").ok;
    const std::string items = readOnly ? listing() : "";
    // The right to write comes back before the test can skip or fail, so neither way out leaves
    // the file read-only.
    std::filesystem::permissions(archive, perms::owner_all, std::filesystem::perm_options::add);
    if (!readOnly) {
        GTEST_SKIP() << "this system lets the read-only file be written: the case is not made";
    }
    EXPECT_EQ(items, listed);
#else
    // Root may write any file, so the listing runs as an ordinary user for whom the file is
    // read-only.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // The folder was opened to others so that the child's user can reach the file; 0444 then lets
    // that user read it but not write it.
    ASSERT_EQ(::chmod(archive.c_str(), 0444), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the destructors and exit handlers it shares with
    // the parent, such as the clean-up of the temporary folder. Its code tells the parent what
    // happened: 3 the user couldn't be changed, 4 the file could be written, 5 the pipe failed.
    if (child == 0) {
        // The group has to change first, since after setuid the process no longer has the right to
        // change it. A process that isn't root stays as it is.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        if (appendToFile(archive, "").ok) {
            ::_exit(4);  // the file is not read-only after all: the case is not made
        }
        const std::string items = listing();
        if (::write(report[1], items.data(), items.size()) < 0) {
            ::_exit(5);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    char buffer[256] = {};
    // The parent has closed its own write end; otherwise this would wait for ever if the child
    // ended without writing. One read is enough, as the report is 4 + 60 = 64 bytes written in one
    // piece.
    const ssize_t got = ::read(report[0], buffer, sizeof buffer - 1);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // read gives -1 on failure, which must not be taken for a length.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), listed);
#endif
}

TEST_F(ArchiveFileTest, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of a process's file size to make a write fail part-way";
#else
    folder.write("zanto.dat", "OLD\r\n");
    // The block comes to 102 + 10 + 2 = 114 bytes with its line ends and the closing empty line.
    // The limit below leaves 40 bytes after the 5 of the old content, so the write breaks off
    // inside this first line.
    log.appendLogLine(std::string(100, 'a'));
    log.appendLogLine("STOP141]");
    {
        testing::FileSizeLimit full(5 + 40);  // room for 40 bytes of the block
        const FileResult saved = log.saveArchive();
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, FileError::TooLarge);
        EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n") << "no half-written line stays";
        // Still under the limit: had the 40 bytes stayed, the file would be full at 45 and this
        // byte refused.
        EXPECT_EQ(appendToFile(archive, "x").ok, true);
        EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\nx") << "room was made by the cut";
        // Takes the x away again, so the retry starts from the old content. The limit ends with
        // this scope.
        std::filesystem::resize_file(archive, 5);
    }
    // Nothing is logged again, yet the whole block is written: a failed save keeps its lines for
    // the next one.
    ASSERT_TRUE(log.saveArchive().ok) << "space freed: the retry";
    EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n" + std::string(100, 'A') + "\r\nSTOP141]\r\n\r\n");
#endif
}

TEST(ArchiveLineCutter, GivesTheSameLinesHoweverTheBytesArriveInPieces) {
    // A CR ends a line and takes an LF straight after it along; an LF anywhere else is text. So in
    // "d\r\r\n\n" the first CR ends "c\nd", the second ends an empty line together with its LF,
    // and the last LF opens the next line. "tail" counts although nothing ends it.
    const std::string bytes = "a\r\nbb\rc\nd\r\r\n\n" + std::string(70, 'x') + "\r\ntail";
    const std::vector<std::string> whole = archiveLines(bytes);
    ASSERT_EQ(whole, (std::vector<std::string>{"a", "bb", "c\nd", "", "\n" + std::string(70, 'x'),
                                               "tail"}));
    // Splits the 89 bytes into three pieces. With cut at 2 the first CR and its LF arrive apart,
    // so the cutter has to remember the CR between two feeds. Where second equals cut, the middle
    // piece is empty.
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
                // archiveLines gives full lines, while this cutter was made with 60, so the line
                // of 71 characters comes back shortened.
                ASSERT_EQ(items.stored(i), whole[i].substr(0, 60));
            }
        }
    }
}

TEST(ArchiveFileRead, ReadsNoMoreThanItsLimitFromTheEnd) {
    TempFolder folder;
    folder.write("big", "FIRST LINE\r\nSECOND\r\nTHIRD\r\n");
    const auto path = folder.path() / "big";
    // The file has 12 + 8 + 7 = 27 bytes. A limit of 26 starts inside the first line; a limit of
    // 15 starts exactly at SECOND, and that line is dropped all the same. fromStart is true once
    // the limit covers the whole file.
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
        // Leaving out the beginning, or finding no whole line at all, still counts as a successful
        // read.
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
    // Missing covers three endings. An empty one and someone else's lines are left alone, but a
    // beginning of the block, here the 9 bytes "START\r\nST", is removed, so the file ends at byte
    // 5 again and the block can be appended anew. Whole doesn't require the block to be the last
    // thing in the file.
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
        // The size of the old content is the offset at which the block should begin.
        EXPECT_EQ(settleAppend(folder.path() / "zanto.dat", before.size(), block), row.outcome);
        // The outcome alone can't tell removed remains from lines left in place, so the content is
        // compared too.
        EXPECT_EQ(folder.read("zanto.dat"), row.after);
    }
}

}  // namespace
}  // namespace zanto
