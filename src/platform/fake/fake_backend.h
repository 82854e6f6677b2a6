#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_input.h"
#include "platform/fake/fake_services.h"
#include "platform/fake/fake_window.h"
#include "platform/native/backend.h"

namespace zanto::platform::fake {

// The in-memory backend: a virtual clock, windows whose controls keep their state, recorded
// message boxes, sounds and speech, and operator input scheduled by the test. The timer
// cannot tell it from the desktop backend.
class FakeBackend final : public Backend, private NativeWindows {
  public:
    explicit FakeBackend(LocalTime start = LocalTime{2003, 3, 14, 10, 0, 0, 0});

    Clock& clock() override { return clock_; }
    NativeWindows& windows() override { return *this; }
    MessageBoxes& messageBoxes() override { return boxes_; }
    SoundService& sound() override { return sound_; }
    SpeechEngines& speech() override { return speech_; }
    JoystickService& joystick() override { return joystick_; }

    // Input reaches the queue once the virtual clock has reached atMs (monotonic ms since the
    // backend was made), addressed to the newest visible window.
    void at(std::int64_t atMs, FakeInput input);
    // A key held down: the press, auto-repeats every 33 ms for heldMs, then the release.
    void holdKey(std::int64_t atMs, char typed, int heldMs);

    // Called at every input pump, that is at every message step of any loop: a test looks at
    // the program from inside a modal wait.
    void watch(std::function<void()> watcher) { watcher_ = std::move(watcher); }
    // No wait that starts before atMs goes past it, as if an input were scripted there: a test
    // that runs the program up to a moment finds the clock at that moment.
    void stopWaitsAt(std::int64_t atMs) { waitHorizonMs_ = atMs; }
    // How many times the program waited for input, and the screen's refresh it is told.
    int waits() const { return waits_; }
    void setRefreshIntervalMs(int milliseconds) { refreshIntervalMs_ = milliseconds; }

    FakeClock& fakeClock() { return clock_; }
    FakeMessageBoxes& boxes() { return boxes_; }
    FakeSound& sounds() { return sound_; }
    FakeSpeech& speechEngine() { return speech_; }
    FakeJoystick& joystickDevice() { return joystick_; }
    // The newest visible window still alive (else the newest alive), or nullptr.
    FakeWindow* topWindow() const;
    // The newest visible window that takes the keyboard: keys and the system close go there.
    FakeWindow* keyboardWindow() const;
    FakeWindow* window(WindowId id) const;
    // What happened to a window, also after it is gone; nullptr for a window never made.
    const WindowRecord* record(WindowId id) const;
    // Bitmap files as the backend read them, in order.
    const std::vector<std::string>& bitmapsRead() const { return bitmapsRead_; }

  private:
    std::unique_ptr<NativeWindow> create(WindowId id, const WindowTemplate& layout,
                                         InputSink& input) override;
    std::optional<PixelSize> bitmapSize(const std::string& file) override;
    void pumpInput(InputSink& input) override;
    void holdMs(int milliseconds) override;
    void waitForInput(std::int64_t deadlineMs) override;
    int refreshIntervalMs() override { return refreshIntervalMs_; }
    void deliver(const FakeInput& input, std::int64_t atMs, InputSink& sink);

    struct Scheduled {
        std::int64_t atMs;
        FakeInput input;
    };
    // Takes out the scheduled inputs the virtual clock has reached, in order.
    std::vector<Scheduled> takeDue();

    FakeClock clock_;
    std::uint64_t activations_ = 0;
    FakeMessageBoxes boxes_;
    FakeSound sound_;
    FakeSpeech speech_;
    FakeJoystick joystick_;
    std::vector<FakeWindow*> live_;
    std::map<WindowId, WindowRecord> gone_;
    std::vector<std::string> bitmapsRead_;
    std::function<void()> watcher_;
    std::vector<Scheduled> scheduled_;  // ordered by time, then by scheduling order
    // Input that came while the thread was held: read off the display, as a real backend reads
    // it, but not yet in the queue; it goes there first at the next pump.
    std::vector<Scheduled> takenDuringHold_;
    std::int64_t waitHorizonMs_ = std::numeric_limits<std::int64_t>::max();
    int waits_ = 0;
    // A screen that shows every hundredth.
    int refreshIntervalMs_ = 10;
};

}  // namespace zanto::platform::fake
