/*
 * Takes and releases lock files in a temporary folder to pin the life of a lock. lockFile()
 * returns an outcome together with a lock object, and resetting that object both frees the lock
 * and deletes the file.
 */
#include "platform/os/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace zanto::platform {
namespace {

using testing::TempFolder;
using Outcome = LockAttempt::Outcome;

TEST(FolderLock, HeldByOneAtATimeAndItsFileRemovedWhenLetGo) {
    TempFolder folder;
    const auto path = folder.path() / "zanto.lock";
    LockAttempt first = lockFile(path);
    ASSERT_EQ(first.outcome, Outcome::Held) << first.reason;
    EXPECT_TRUE(std::filesystem::exists(path));

    // The second attempt comes from the same process while first is still alive, so the lock must
    // also exclude a holder within one process.
    const LockAttempt second = lockFile(path);
    EXPECT_EQ(second.outcome, Outcome::HeldByOther);
    EXPECT_TRUE(std::filesystem::exists(path)) << "a copy refused leaves the file alone";

    first.lock.reset();
    EXPECT_FALSE(std::filesystem::exists(path)) << "a normal end leaves no lock file";

    LockAttempt next = lockFile(path);
    ASSERT_EQ(next.outcome, Outcome::Held) << next.reason;
    // The temporary result of this refused attempt is destroyed at once, which must not remove the
    // file that next still holds.
    EXPECT_EQ(lockFile(path).outcome, Outcome::HeldByOther) << "the new file is locked too";
    next.lock.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// What a crash leaves: the file, locked by nobody.
TEST(FolderLock, AFileLeftBehindIsTakenAndThenRemoved) {
    TempFolder folder;
    // Only a held lock refuses an attempt. The mere presence of the file does not, otherwise a
    // crash would block every later start.
    folder.write("zanto.lock", "");
    LockAttempt taken = lockFile(folder.path() / "zanto.lock");
    ASSERT_EQ(taken.outcome, Outcome::Held) << taken.reason;
    taken.lock.reset();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace zanto::platform
