#include "ordinary_user.h"

#ifndef _WIN32
#include <sys/fsuid.h>
#include <unistd.h>
#endif

namespace zanto::testing {

#ifdef _WIN32
AsOrdinaryUser::AsOrdinaryUser() = default;
AsOrdinaryUser::~AsOrdinaryUser() = default;
#else
// The file-system user id alone: it is the thread's own, and going back to 0 gives root's file
// rights back, where dropping the real user id could not be undone.
AsOrdinaryUser::AsOrdinaryUser() {
    if (::geteuid() == 0) {
        ::setfsuid(nobody);
        changed_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(nobody);
    }
}

AsOrdinaryUser::~AsOrdinaryUser() {
    if (changed_) {
        ::setfsuid(0);
    }
}
#endif

}  // namespace zanto::testing
