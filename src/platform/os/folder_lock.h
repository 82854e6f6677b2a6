#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zanto::platform {

// A lock file held open and locked until the object goes: while it lives, no other process
// takes the same lock. The system lets go of it when the process ends, however it ends; the
// file itself is removed when the object goes (a normal end), and left behind, unlocked, only
// by a process that ended otherwise.
class HeldLock {
  public:
    virtual ~HeldLock() = default;
};

struct LockAttempt {
    enum class Outcome {
        Held,         // `lock` holds it
        HeldByOther,  // another process holds it now
        Unavailable,  // the lock file cannot be opened or made there; `reason` says why
    };
    Outcome outcome = Outcome::Unavailable;
    std::unique_ptr<HeldLock> lock;
    std::string reason;
};

// Opens (creating it when it can) and locks the file without waiting. A file that exists but
// cannot be written is still locked through a read-only open.
LockAttempt lockFile(const std::filesystem::path& path);

// For the system layers: `lockOnce(removedMeanwhile)` again while it finds the file removed
// under it, `pause()` between tries. A removal is a holder ending, so a few tries are plenty.
template <typename LockOnce, typename Pause>
LockAttempt lockAcrossRemovals(LockOnce lockOnce, Pause pause) {
    for (int tries = 0;; ++tries) {
        bool removedMeanwhile = false;
        LockAttempt attempt = lockOnce(removedMeanwhile);
        if (!removedMeanwhile || tries == 9) {
            return attempt;
        }
        pause();
    }
}

}  // namespace zanto::platform
