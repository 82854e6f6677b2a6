/*
 * Checks files that are held by one open at a time, and the replacing of one file by another. An
 * ExclusiveFile opens in its constructor and lets go in its destructor, so the inner blocks and
 * the temporaries in these tests decide how long a file is held. A failed open leaves an object
 * that is not open and gives its reason in openError. The last test takes the same classes and the
 * journal through a folder with an accented name.
 */
#include "platform/os/exclusive_file.h"

#include <gtest/gtest.h>

#include <string>

#include "file_lock.h"
#include "log/journal.h"
#include "temp_folder.h"

namespace zanto::platform {
namespace {

using testing::TempFolder;
using Access = ExclusiveFile::Access;

TEST(ExclusiveFile, IsHeldByOneOpenAtATime) {
    TempFolder folder;
    const auto path = folder.path() / "held";
    folder.write("held", "abc");
    {
        ExclusiveFile first(path, Access::Append);
        ASSERT_TRUE(first.isOpen());
        // Reading is refused as well: the hold is not shared with any kind of access.
        for (const Access access : {Access::Read, Access::Append, Access::Update}) {
            SCOPED_TRACE(static_cast<int>(access));
            ExclusiveFile second(path, access);
            EXPECT_FALSE(second.isOpen());
            EXPECT_EQ(second.openError(), FileError::InUse);
        }
    }
    // The temporary is gone at the end of this statement, which leaves the file free for the lock
    // taken next.
    EXPECT_TRUE(ExclusiveFile(path, Access::Read).isOpen()) << "let go with its object";

    testing::FileLock other(path);
    EXPECT_EQ(ExclusiveFile(path, Access::Read).openError(), FileError::InUse)
        << "held by another program";
}

// Covers one file through three openings: it is made and filled to 13 bytes, then cut and
// extended, then opened again to see that its content is still there. Reads take an offset and a
// length and replace what the string held.
TEST(ExclusiveFile, ReadsAppendsAndCuts) {
    TempFolder folder;
    const auto path = folder.path() / "file";
    {
        ExclusiveFile file(path, Access::Append);
        ASSERT_TRUE(file.isOpen()) << "made when missing";
        EXPECT_EQ(file.sizeAtOpening(), 0u);
        ASSERT_TRUE(file.append("0123456789").ok);
        ASSERT_TRUE(file.append("ab").ok);
        ASSERT_TRUE(file.flushToDisk().ok);
        std::string out;
        ASSERT_TRUE(file.readAt(3, 4, out).ok);
        EXPECT_EQ(out, "3456");
        ASSERT_TRUE(file.append("c").ok) << "after a read, still at the end";
        ASSERT_TRUE(file.readAt(10, 100, out).ok);
        EXPECT_EQ(out, "abc") << "fewer at the end of the file";
        // An offset past the end is no error; it reads as nothing.
        ASSERT_TRUE(file.readAt(50, 4, out).ok);
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(folder.read("file"), "0123456789abc");
    {
        ExclusiveFile file(path, Access::Update);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.sizeAtOpening(), 13u);
        // The append after a cut has to land at the new end: 4 bytes are left and X becomes the
        // fifth. Writing at the old end of 13 would leave a gap between them.
        ASSERT_TRUE(file.cutTo(4).ok);
        ASSERT_TRUE(file.append("X").ok);
    }
    EXPECT_EQ(folder.read("file"), "0123X");
    {
        ExclusiveFile file(path, Access::Append);
        EXPECT_EQ(file.sizeAtOpening(), 5u) << "nothing is cut on opening";
    }
}

// Append makes a missing file but not a missing folder, so the third row fails like the two that
// need an existing file. A folder at the path is told apart from a missing file, as NotRegular.
TEST(ExclusiveFile, SaysWhyItCannotOpen) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    struct Row {
        const char* what;
        std::filesystem::path path;
        Access access;
        FileError error;
    } rows[] = {
        {"missing file", folder.path() / "none", Access::Read, FileError::Missing},
        {"missing file to update", folder.path() / "none", Access::Update, FileError::Missing},
        {"missing folder", folder.path() / "none" / "file", Access::Append, FileError::Missing},
        {"folder, read", folder.path() / "folder", Access::Read, FileError::NotRegular},
        {"folder, append", folder.path() / "folder", Access::Append, FileError::NotRegular},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExclusiveFile file(row.path, row.access);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.openError(), row.error);
    }
    // "none" is missing in three rows, as the file itself or as its folder, so a leftover from any
    // of them would show here.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "none")) << "a failed open makes nothing";
}

TEST(ExclusiveFile, RefusesALinkWhenAskedTo) {
    TempFolder folder;
    folder.write("target", "keep");
    const auto link = folder.path() / "link";
    std::error_code failed;
    // Making a link may need a right the user lacks, as on Windows. The overload with an error
    // code does not throw, so the test can be skipped instead of failing.
    std::filesystem::create_symlink(folder.path() / "target", link, failed);
    if (failed) {
        GTEST_SKIP() << "this system makes no symbolic link here: " << failed.message();
    }
    // The link points to an ordinary file that could be opened, so the refusal comes from the link
    // itself. It has the same error as a folder.
    ExclusiveFile refused(link, Access::Append, ExclusiveFile::Links::Refuse);
    EXPECT_EQ(refused.openError(), FileError::NotRegular);
    EXPECT_TRUE(ExclusiveFile(link, Access::Read).isOpen()) << "followed unless refused";
    EXPECT_EQ(folder.read("target"), "keep");
}

// The first file takes the second one's name and its own name disappears. The target may exist or
// not.
TEST(ReplaceFile, PutsOneFileInTheOthersPlace) {
    TempFolder folder;
    folder.write("new", "NEW");
    folder.write("old", "OLD");
    ASSERT_TRUE(replaceFile(folder.path() / "new", folder.path() / "old").ok)
        << "over an existing file";
    EXPECT_EQ(folder.read("old"), "NEW");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "new"));

    folder.write("new", "NEWER");
    ASSERT_TRUE(replaceFile(folder.path() / "new", folder.path() / "fresh").ok);
    EXPECT_EQ(folder.read("fresh"), "NEWER");

    // A missing source must fail before the target is touched, or the old content would be lost
    // with nothing to put in its place.
    const FileResult missing = replaceFile(folder.path() / "none", folder.path() / "old");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, FileError::Missing);
    EXPECT_EQ(folder.read("old"), "NEW");
}

// An operator's documents folder, with letters beyond ASCII in its name.
TEST(ExclusiveFile, WorksInAFolderWithAccentedLetters) {
    TempFolder folder;
    const std::filesystem::path working =
        folder.path() / std::filesystem::path(u8"Niccol\u00F2") / "Documenti" / "Zanto";
    std::filesystem::create_directories(working);
    const auto archive = working / "zanto.dat";
    {
        ExclusiveFile file(archive, Access::Append);
        ASSERT_TRUE(file.isOpen()) << static_cast<int>(file.openError());
        ASSERT_TRUE(file.append("START\r\n").ok);
    }
    std::string read;
    ASSERT_TRUE(ExclusiveFile(archive, Access::Read).readAt(0, 100, read).ok);
    EXPECT_EQ(read, "START\r\n");

    Journal journal(working / "zanto.dat.journal");
    ASSERT_TRUE(journal.write("ONE\r\n").ok);
    // write starts the journal anew, so ONE is gone, while add puts its text after what is there:
    // TWO, then THREE.
    ASSERT_TRUE(journal.write("TWO\r\n").ok) << "replaced";
    ASSERT_TRUE(journal.add("THREE\r\n").ok);
    // read gives an optional, which has to hold a value before the next line looks into it.
    ASSERT_TRUE(journal.read().has_value());
    EXPECT_EQ(journal.read()->log, "TWO\r\nTHREE\r\n");
    EXPECT_NE(pathText(working).find("Niccol\xC3\xB2"), std::string::npos) << "printed as UTF-8";
}

}  // namespace
}  // namespace zanto::platform
