#pragma once

#include <functional>
#include <memory>

namespace zanto::platform::desktop {

// Calls a function at the next pass over Qt's events, where Qt's event loop is GLib's: a source
// of the loop's own that is ready while armed. Arming and disarming it is setting a flag; a Qt
// timer of no interval does the same through a timer registered and unregistered each time.
class GlibNextPass {
  public:
    // None where Qt's event loop is not GLib's.
    static std::unique_ptr<GlibNextPass> forQtEventLoop(std::function<void()> call);
    ~GlibNextPass();
    GlibNextPass(const GlibNextPass&) = delete;
    GlibNextPass& operator=(const GlibNextPass&) = delete;

    // The function is called once, at the next pass, unless disarmed before it.
    void arm();
    void disarm();
    bool armed() const;

    struct Source;  // GLib's source with the flag and a pointer to the function

  private:
    explicit GlibNextPass(std::function<void()> call);
    std::function<void()> call_;
    Source* source_ = nullptr;
};

}  // namespace zanto::platform::desktop
