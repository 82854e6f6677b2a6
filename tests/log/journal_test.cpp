/*
 * Checks the journal that keeps unsaved race log text on disk, from its byte format to its
 * removal. Text goes from the log box through RaceLog into the journal, at once for program lines
 * and on journalTyping() for typed ones, until a successful saveArchive() removes it. The fixtures
 * take window, archive, folder and log from LogWindow and read the journal back through a fresh
 * Journal, so a test sees what is on disk. Blocked names and limited space then force the fallback
 * place or a retry, and recoverJournal() must join what either place holds. The last tests cover
 * memory use and state folder names.
 */
#include "log/journal.h"
#include "log/state_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_size_limit.h"
#endif

#include "file_lock.h"
#include "log/race_log.h"
#include "log_window.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// Encoding and decoding must undo each other even for awkward text. The third log holds empty
// lines and a line that looks like the head of a record, LOG 3, which has to stay text. Its number
// is the largest unsigned 64-bit value, so a narrower or signed reading would show here.
TEST(JournalFormat, ReadsBackWhatItWroteAndNothingElse) {
    const Journal::Contents cases[] = {
        {"", std::nullopt},
        {"START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n", std::nullopt},
        {"TEXT\r\n\r\nWITH EMPTY LINES\r\nLOG 3\r\n", 18446744073709551615u},
    };
    for (const auto& contents : cases) {
        SCOPED_TRACE(contents.log);
        EXPECT_EQ(Journal::decode(Journal::encode(contents)), contents);
    }

    using Contents = Journal::Contents;
    // After this header come records made of a name, a byte count, CR LF, that many bytes and a
    // closing CR LF. LOG 3 takes AB and the lone LF as its three bytes, then ADD 2 joins CD to
    // them.
    const std::string head = "ZANTO JOURNAL 2\r\n";
    // There is no result at all for a missing header, an unknown record or a bad saving size,
    // while a cut record or an unreadable length only ends the reading and keeps what came before.
    // An ADD after SAVING drops the saving number, so the 5 is absent from that row's result.
    struct Row {
        const char* what;
        std::string bytes;
        std::optional<Contents> read;
    } rows[] = {
        {"empty file", "", std::nullopt},
        {"an archive, not a journal", "START>14-03-2003\r\n", std::nullopt},
        {"header only", head, Contents{}},
        {"lines added to the log", head + "LOG 3\r\nAB\n\r\nADD 2\r\nCD\r\n",
         Contents{"AB\nCD", std::nullopt}},
        {"a record cut short is left out", head + "LOG 2\r\nAB\r\nADD 4\r\nCD",
         Contents{"AB", std::nullopt}},
        {"a record without its end is left out", head + "LOG 2\r\nAB\r\nADD 2\r\nCDxx",
         Contents{"AB", std::nullopt}},
        {"a length that is no number ends the reading", head + "LOG 2\r\nAB\r\nADD x\r\n",
         Contents{"AB", std::nullopt}},
        {"saving after the log", head + "LOG 2\r\nAB\r\nSAVING 1\r\n5\r\n", Contents{"AB", 5}},
        {"a line added after saving began: no save under way",
         head + "LOG 2\r\nAB\r\nSAVING 1\r\n5\r\nADD 1\r\nC\r\n", Contents{"ABC", std::nullopt}},
        {"a bad size", head + "SAVING 2\r\n5x\r\n", std::nullopt},
        {"an unknown record", head + "OTHER 1\r\nx\r\n", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Journal::decode(row.bytes), row.read);
    }
}

class LogJournalTest : public ::testing::Test, public testing::LogWindow {
  protected:
    // Opens the file anew on each call, so the answer comes from disk and not from anything log
    // remembers. No value means that no journal could be read there.
    std::optional<Journal::Contents> journal() const {
        return Journal(RaceLog::journalPathFor(archive)).read();
    }
};

TEST_F(LogJournalTest, FollowsTheLogUntilItIsSaved) {
    EXPECT_FALSE(journal().has_value()) << "nothing logged, nothing journaled";
    log.appendLogLine("Start>14-03-2003 10:25:07");
    EXPECT_EQ(journal(), (Journal::Contents{"START>14-03-2003 10:25:07\r\n", std::nullopt}))
        << "a program line at once";
    log.appendLogLine("Stop  1]    12.34");
    const std::string lines = "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n";
    EXPECT_EQ(journal()->log, lines);

    // The typed word has no line end, so the program line added next continues it, and the journal
    // must show TYPEDSTOP  2] just as the box does.
    window.setText(400, lines + "typed");
    EXPECT_EQ(journal()->log, lines) << "typing waits for its check";
    log.journalTyping();
    EXPECT_EQ(journal()->log, lines + "TYPED");
    log.appendLogLine("Stop  2]    13.00");
    EXPECT_EQ(journal()->log, lines + "TYPEDSTOP  2]    13.00\r\n");
    const std::string all = window.text(400);

    {
        // Holding the archive makes the save fail, and the inner scope lets go of it before the
        // save that must succeed. The empty second member shows that the failed attempt does not
        // stay marked as a save under way.
        testing::FileLock other(archive);
        EXPECT_FALSE(log.saveArchive().ok);
        EXPECT_EQ(journal(), (Journal::Contents{all, std::nullopt}))
            << "a failed save keeps the log in the journal";
    }
    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_FALSE(std::filesystem::exists(RaceLog::journalPathFor(archive)));
    // A look at the typing after the save must not create the journal again, or a later recovery
    // would bring back lines the archive already has.
    log.journalTyping();
    EXPECT_FALSE(std::filesystem::exists(RaceLog::journalPathFor(archive)))
        << "the saved session leaves nothing to recover";
}

TEST_F(LogJournalTest, ReplacementLeavesNoSideFileAndKeepsTheOldVersionOnFailure) {
    log.appendLogLine("one");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "zanto.dat.journal.new"));
    // A folder where the side file would go: the new version cannot be written.
    std::filesystem::create_directory(folder.path() / "zanto.dat.journal.new");
    // The new text does not begin with the old ONE and its CR LF, so an added record cannot
    // express the change and the journal has to be replaced whole. That needs the side file, whose
    // name the folder now blocks.
    window.setText(400, "ONE, CORRECTED\r\n");
    ::testing::internal::CaptureStderr();
    log.journalTyping();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("non si pu\xC3\xB2 scrivere"), std::string::npos);
    EXPECT_EQ(journal()->log, "ONE\r\n") << "the previous version stays whole";
}

// A race log whose journal falls back to a state folder of the test's own.
class JournalPlacesTest : public ::testing::Test, public testing::LogWindow {
  protected:
    // Members are initialised in this order and placed uses fallback, so placed has to stay after
    // it. The window, folder and archive come from the base class and exist before these.
    std::filesystem::path beside = RaceLog::journalPathFor(archive);
    std::filesystem::path fallback = folder.path() / "state" / "here-0123.journal";
    RaceLog placed{window, 400, 410, archive, fallback};

    // The log text held at one place. A missing or unreadable journal gives a marker text, so a
    // failed comparison prints it instead of reading an empty optional.
    static std::string logIn(const std::filesystem::path& path) {
        const auto contents = Journal(path).read();
        return contents ? contents->log : "(none)";
    }
};

TEST_F(JournalPlacesTest, AJournalWhoseNameIsTakenLivesInTheStateFolder) {
    // A folder under the journal's name keeps a file from being made there, which forces the
    // fallback. It stays empty, so the plain remove() further down can free the name.
    std::filesystem::create_directory(beside);
    ::testing::internal::CaptureStderr();
    placed.recoverJournal();
    placed.appendLogLine("start");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(placed.isProtected());
    EXPECT_EQ(placed.journalPath(), fallback);
    EXPECT_EQ(logIn(fallback), "START\r\n");
    EXPECT_NE(said.find("\xC3\xA8 tenuta in " + fallback.string()), std::string::npos) << said;

    // The name is free again: the next whole write goes back beside the archive, and only
    // one copy stays.
    std::filesystem::remove(beside);
    window.setText(400, "START\r\nTYPED");
    placed.journalTyping();
    EXPECT_EQ(placed.journalPath(), beside);
    EXPECT_EQ(logIn(beside), "START\r\nTYPED");
    EXPECT_FALSE(std::filesystem::exists(fallback));
}

// A disk filling up and a process short of memory are made with POSIX limits.
#ifndef _WIN32
TEST_F(JournalPlacesTest, AJournalFailingPartWayIsWrittenWholeOnceItCan) {
    placed.recoverJournal();
    placed.appendLogLine("Start>14-03-2003 10:25:07");
    placed.appendLogLine("Stop  1]    12.34");
    ASSERT_TRUE(placed.isProtected());
    std::string expected = "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n";
    {
        // The disk fills up in the middle of the next record, for both places; the line is
        // long enough that the whole log does not fit either.
        testing::FileSizeLimit full(std::filesystem::file_size(beside) + 10);
        ::testing::internal::CaptureStderr();
        placed.appendLogLine("Stop  2]    13.00 " + std::string(40, '='));
        EXPECT_FALSE(placed.isProtected()) << "known at once";
        placed.appendLogLine("Stop  3]    14.00");
        placed.journalTyping();  // the retry of the next second fails too
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(placed.isProtected());
        EXPECT_NE(said.find("NON \xC3\x88 PROTETTO"), std::string::npos) << said;
        // The first and the last place of the warning are the same, so it was printed once
        // although several writes failed.
        EXPECT_EQ(said.find("NON \xC3\x88 PROTETTO"), said.rfind("NON \xC3\x88 PROTETTO"))
            << "said once";
    }
    // Both lines logged while nothing could be written are expected, in order: the retry takes the
    // whole log and not just the latest line.
    expected += "STOP  2]    13.00 " + std::string(40, '=') + "\r\nSTOP  3]    14.00\r\n";
    placed.journalTyping();  // space freed: the retry writes the whole log
    EXPECT_TRUE(placed.isProtected());
    EXPECT_EQ(logIn(beside), expected);
    // Adding works again only if the cut record is gone from the file, because reading stops at
    // such a record and would never reach a line behind it.
    placed.appendLogLine("Stop  4]    15.00");
    EXPECT_EQ(logIn(beside), expected + "STOP  4]    15.00\r\n") << "lines add to it again";
}

#endif  // _WIN32

TEST_F(JournalPlacesTest, RecoveryLooksInBothPlacesAndPutsEachLogBackOnce) {
    // When one log is the beginning of the other, the longer one is taken alone: A beside and A, C
    // aside give A, C. Otherwise both are kept with the one aside first, so A beside and B aside
    // give B, A.
    struct Row {
        const char* what;
        std::optional<std::string> beside;
        std::optional<std::string> fallback;
        std::string recovered;
    } rows[] = {
        {"beside the archive only", "A\r\n", std::nullopt, "A\r\n"},
        {"in the state folder only", std::nullopt, "B\r\n", "B\r\n"},
        {"the one beside grew from the other", "A\r\nB\r\n", "A\r\n", "A\r\nB\r\n"},
        {"the one aside grew from the other", "A\r\n", "A\r\nC\r\n", "A\r\nC\r\n"},
        {"two different logs", "A\r\n", "B\r\n", "B\r\nA\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::create_directories(fallback.parent_path());
        if (row.beside) {
            ASSERT_TRUE(Journal(beside).write(*row.beside).ok);
        }
        if (row.fallback) {
            ASSERT_TRUE(Journal(fallback).write(*row.fallback).ok);
        }
        // Each row plays a new start of the program: the box is emptied and a new RaceLog has to
        // find the text on disk.
        window.setText(400, "");
        RaceLog next{window, 400, 410, archive, fallback};
        EXPECT_TRUE(next.recoverJournal());
        EXPECT_EQ(window.text(400), row.recovered);
        // The joined text is journaled beside the archive straight away, so it stays covered until
        // it is saved.
        EXPECT_EQ(logIn(beside), row.recovered);
        EXPECT_FALSE(std::filesystem::exists(fallback)) << "one copy left";
        // Saving removes the journal, which leaves the next row with neither copy.
        ASSERT_TRUE(next.saveArchive().ok);
        EXPECT_FALSE(std::filesystem::exists(beside));
    }
}

#ifndef _WIN32
TEST(JournalRead, AHugeFileThatIsNoJournalIsNotReadWhole) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the memory limit that shows a whole read cannot be set under ASan";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // __has_feature needs an #if of its own, since a compiler without it could not parse the call
    // in the same condition as the defined() check.
    GTEST_SKIP() << "the memory limit that shows a whole read cannot be set under ASan";
#endif
#endif
    TempFolder folder;
    const std::filesystem::path path = folder.path() / "zanto.dat.journal";
    const std::string head = "ZANTO JOURNAL 2\r\nLOG 2\r\nAB\r\n";
    // The claimed 400,000,000 bytes fit in a file of 524,288,000, so comparing the length with the
    // file size does not refuse them, yet they exceed the memory limit. Zeros and no CR LF follow
    // them, so the record counts as cut and AB alone is left.
    struct Row {
        const char* what;
        std::string start;  // then zeros up to 500 MB
        std::optional<Journal::Contents> read;
    } rows[] = {
        {"garbage from the first byte", "", std::nullopt},
        {"garbage after a record", head, Journal::Contents{"AB", std::nullopt}},
        {"a record claiming 400 MB", head + "ADD 400000000\r\nCD",
         Journal::Contents{"AB", std::nullopt}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        folder.write("zanto.dat.journal", row.start);
        std::filesystem::resize_file(path, 500u << 20);  // sparse: no disk needed
        // In a process that cannot take 200 MB more memory: a whole read would end it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child lowers just its soft limit and reports by exit code: 3 when the limit
            // cannot be set, 1 for a wrong result, 0 for the right one. It leaves through _exit()
            // because a normal return would run destructors and the remaining tests a second time
            // in the child.
            rlimit data{};
            getrlimit(RLIMIT_DATA, &data);
            data.rlim_cur = 200u << 20;
            if (setrlimit(RLIMIT_DATA, &data) != 0) {
                ::_exit(3);
            }
            ::_exit(Journal(path).read() == row.read ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit code, so WIFEXITED is asked first.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

#endif  // _WIN32

TEST(StateName, TellsFoldersApartAndStaysTheSame) {
    // A name is the last part of the path, a dash and a digest. The first two folders both end in
    // Zanto, so the digest alone tells them apart. Blanks and the exclamation mark turn into
    // underscores, and the root, which has no last part, gets zanto.
    struct Row {
        std::filesystem::path folder;
        std::string begins;
    } rows[] = {
        {"/home/prof/Documenti/Zanto", "Zanto-"},
        {"/home/prof/Zanto", "Zanto-"},
        {"/media/chiavetta/Gara di prova!", "Gara_di_prova_-"},
        {"/", "zanto-"},
    };
    std::set<std::string> names;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder.string());
        const std::string name = stateNameFor(row.folder);
        EXPECT_TRUE(name.starts_with(row.begins)) << name;
        EXPECT_EQ(name.size(), row.begins.size() + 16) << "a digest of 16 hex digits";
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "0123456789-_."),
                  std::string::npos);
        // A second call must agree with the first, or a later run would look for its journal under
        // another name.
        EXPECT_EQ(stateNameFor(row.folder), name);
        EXPECT_TRUE(names.insert(name).second);
    }
    // 40 characters of the folder name, the dash and 16 digits make 57.
    EXPECT_EQ(stateNameFor(std::string(100, 'a')).size(), 40u + 1 + 16) << "a long name is cut";
}

}  // namespace
}  // namespace zanto
