#pragma once

namespace zanto::testing {

// While it lives, this thread opens files as an ordinary user would, so that a read-only file
// is read-only even for a test run as root (whose file checks would pass it). Elsewhere, and for
// a test run as an ordinary user, it changes nothing.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // The user id files made meanwhile belong to (the "nobody" user when run as root).
    static constexpr unsigned nobody = 65534;

  private:
    bool changed_ = false;
};

}  // namespace zanto::testing
