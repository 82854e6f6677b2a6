/*
 * Drives the joystick service through SDL's virtual joystick and checks the messages it posts for
 * a captured window. The fixture owns the service, a test-side handle on the virtual device, a
 * recording sink and a clock in milliseconds that moves only when a test moves it. A test sets
 * axes and buttons through the handle, polls the service at a chosen time and then inspects the
 * sink. Plugging and unplugging go through SDL too, so the service has to find out about them by
 * polling.
 */
#include "platform/desktop/sdl_joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zanto::platform::desktop {
namespace {

// The window every capture here names, so that a message's window field can be checked against it.
constexpr WindowId mainWindow = 7;

// Keeps posted messages in order; the two other callbacks fail the test, since the joystick
// service has no cause to call them.
struct Recorder final : InputSink {
    std::vector<Message> posted;

    void post(const Message& message) override { posted.push_back(message); }
    void buttonClicked(WindowId, int, std::int64_t) override {
        ADD_FAILURE() << "a joystick clicks nothing";
    }
    void invalidate(WindowId) override { ADD_FAILURE() << "a joystick paints nothing"; }

    // Returns the messages of one kind in posting order but empties the whole record, so messages
    // of other kinds are lost. A test that needs several kinds reads posted directly.
    std::vector<Message> take(std::uint32_t id) {
        std::vector<Message> picked;
        for (const Message& m : posted) {
            if (m.id == id) {
                picked.push_back(m);
            }
        }
        posted.clear();
        return picked;
    }
};

// A virtual joystick with 2 axes and 4 buttons drives SDL's real joystick path.
class SdlJoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        service_ = std::make_unique<SdlJoystick>();
        // The fixture never initialises SDL itself, so this holds only if constructing the service
        // has started the joystick subsystem.
        ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), static_cast<Uint32>(SDL_INIT_JOYSTICK))
            << SDL_GetError();
        // The tests also count devices from zero, and detach() assumes that the virtual one has
        // index 0.
        if (SDL_NumJoysticks() > 0) {
            GTEST_SKIP() << "a real joystick is plugged in; the service would open it first";
        }
    }

    // Runs after a skipped or failed SetUp as well, hence the check. The virtual device goes while
    // the service still exists, because the fixture keeps no SDL subsystem alive on its own.
    void TearDown() override {
        if (attached_) {
            detach();
        }
        service_.reset();
    }

    // Opens a handle of the test's own, as SDL's setters for virtual axes and buttons need one. A
    // failed ASSERT leaves only this helper, not the calling test; callers that must stop wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    void attach() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(index);
        ASSERT_NE(handle_, nullptr) << SDL_GetError();
        attached_ = true;
    }

    void detach() {
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
        attached_ = false;
    }

    // SDL applies virtual values at its next joystick update, so a new position shows only once
    // the service polls.
    void setX(Sint16 x) { ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle_, 0, x), 0); }
    // Bit i is button i, and all four are written each time: 0b0100 presses the third button and
    // lets go of the others.
    void setButtons(unsigned held) {
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(SDL_JoystickSetVirtualButton(handle_, i, (held >> i) & 1), 0);
        }
    }

    // One reading of the loop, a poll period after the previous one.
    void poll() {
        // The clock moves before the reading, so that the poll is already due when the service is
        // asked.
        now_ += SdlJoystick::minPollMs;
        service_->poll(sink_, now_);
    }
    // The reading at which a service without a device looks for one again.
    void lookAgain() {
        now_ += SdlJoystick::lookForDeviceMs;
        service_->poll(sink_, now_);
    }

    std::unique_ptr<SdlJoystick> service_;
    SDL_Joystick* handle_ = nullptr;
    bool attached_ = false;
    Recorder sink_;
    std::int64_t now_ = 1000;
};

TEST_F(SdlJoystickTest, CountsDevicesAndReadsOnePluggedInAfterTheCapture) {
    EXPECT_EQ(service_->deviceCount(), 0);
    EXPECT_FALSE(service_->capture(mainWindow, 0, false));
    poll();
    // Without a device a capture returns false and a poll posts nothing, yet the capture stays in
    // force for the device attached below.
    EXPECT_TRUE(sink_.posted.empty());

    attach();
    EXPECT_EQ(service_->deviceCount(), 1);
    setX(12800);
    lookAgain();
    const auto moves = sink_.take(msg::joy1Move);
    ASSERT_EQ(moves.size(), 1u) << "the capture made without a device follows the new one";
    EXPECT_EQ(moves[0].window, mainWindow);
    // The axis range is moved up to start at zero: 12800 + 32768 = 45568.
    EXPECT_EQ(moves[0].lParam, 45568);

    detach();
    EXPECT_EQ(service_->deviceCount(), 0);
}

// The loop wakes for every poll the service asks for: with no device there is nothing to read
// every 10 ms, only a device to find, and one plugged in must still be read within a second.
TEST_F(SdlJoystickTest, WithoutADeviceLooksForOneRarelyAndReadsItWithinASecond) {
    ASSERT_FALSE(service_->capture(mainWindow, 0, false));
    EXPECT_EQ(service_->nextPollMs(now_), now_) << "the first look is due at once";
    service_->poll(sink_, now_);
    const std::int64_t lookedAt = now_;
    const std::int64_t nextLook = *service_->nextPollMs(now_);
    EXPECT_GE(nextLook - lookedAt, 100) << "no device: the loop need not wake every poll period";
    EXPECT_LE(nextLook - lookedAt, 1000);

    // Plugged in right after the look: the loop polls whenever the service says it is due.
    const std::int64_t pluggedAt = now_ + 1;
    // Plugging in 1 ms after a look is close to the worst case, as nearly a whole interval passes
    // before the next one.
    attach();
    setX(12800);
    std::optional<std::int64_t> readAt;
    // Steps the clock by single milliseconds and polls only when the service names the present
    // one. The 2000 ms limit ends the loop if the device is never read.
    for (now_ = pluggedAt; now_ <= pluggedAt + 2000 && !readAt; ++now_) {
        if (*service_->nextPollMs(now_) == now_) {
            service_->poll(sink_, now_);
            if (!sink_.take(msg::joy1Move).empty()) {
                readAt = now_;
            }
        }
    }
    ASSERT_TRUE(readAt.has_value());
    EXPECT_LE(*readAt - pluggedAt, 1000);
    EXPECT_EQ(service_->nextPollMs(*readAt), *readAt + SdlJoystick::minPollMs)
        << "an open device is read every poll period";

    detach();
    // The loop's last increment left the clock 1 ms past the reading, so it is set again to the
    // moment the next poll is due.
    now_ = *readAt + SdlJoystick::minPollMs;
    service_->poll(sink_, now_);
    EXPECT_GE(*service_->nextPollMs(now_) - now_, 100) << "unplugged: back to rare looks";

    service_->release();
    EXPECT_FALSE(service_->nextPollMs(now_).has_value()) << "not captured: no poll at all";
}

// std::signal returns the handler it replaces, so this one call both reads the present handler and
// puts the default in place. The service must be alive meanwhile, since SDL may install its own
// handlers when it is initialised.
TEST(SdlJoystick, LeavesInterruptAndTerminateToTheProgram) {
    SdlJoystick service;
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const auto handler = std::signal(signal, SIG_DFL);
        EXPECT_EQ(handler, SIG_DFL) << "SDL would swallow the signal";
    }
}

TEST_F(SdlJoystickTest, MoveCarriesTheXAxisShiftedToSixteenBits) {
    attach();
    ASSERT_TRUE(service_->capture(mainWindow, 0, true));
    struct Row {
        Sint16 axis;
        std::intptr_t x;
    } rows[] = {
        {-32768, 0}, {32767, 65535}, {0, 32768}, {-20000, 12768}, {12800, 45568},
    };
    // Each position differs from the one before, so even a capture that posts changes only gives
    // exactly one move per row. The ends map to the ends: -32768 gives 0 and 32767 gives 65535.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.axis);
        ASSERT_NO_FATAL_FAILURE(setX(row.axis));
        // y moves too and must not show.
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle_, 1, static_cast<Sint16>(-row.axis / 2)), 0);
        poll();
        const auto moves = sink_.take(msg::joy1Move);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].window, mainWindow);
        EXPECT_EQ(moves[0].lParam, row.x);
    }
}

// The low byte of wParam holds the buttons now held, the next byte those that changed. Going from
// 0b0001 to 0b0011 gives 0x203: 3 held, 2 changed. When one button goes up as another goes down,
// the up message comes first, and both carry the new held mask.
TEST_F(SdlJoystickTest, ButtonsPostHeldAndChangedMasks) {
    attach();
    ASSERT_TRUE(service_->capture(mainWindow, 0, true));
    poll();
    sink_.posted.clear();
    struct Row {
        unsigned held;
        std::vector<std::pair<std::uint32_t, std::uintptr_t>> expected;
    } rows[] = {
        {0b0001, {{msg::joy1ButtonDown, 0x101}}},
        {0b0011, {{msg::joy1ButtonDown, 0x203}}},  // button 2 while 1 is held
        {0b0011, {}},
        {0b0010, {{msg::joy1ButtonUp, 0x102}}},
        {0b0000, {{msg::joy1ButtonUp, 0x200}}},
        {0b1000, {{msg::joy1ButtonDown, 0x808}}},
        {0b0100, {{msg::joy1ButtonUp, 0x804}, {msg::joy1ButtonDown, 0x404}}},
        {0b0111, {{msg::joy1ButtonDown, 0x307}}},
    };
    // Every row starts from the buttons the previous one left held, so the order of the rows
    // matters.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.held);
        ASSERT_NO_FATAL_FAILURE(setButtons(row.held));
        poll();
        std::vector<std::pair<std::uint32_t, std::uintptr_t>> got;
        for (const Message& m : sink_.posted) {
            if (m.id != msg::joy1Move) {
                EXPECT_EQ(m.window, mainWindow);
                got.emplace_back(m.id, m.wParam);
            }
        }
        sink_.posted.clear();
        EXPECT_EQ(got, row.expected);
    }
}

TEST_F(SdlJoystickTest, PollPeriodAndChangeOnlyDecideWhichReadingsPost) {
    attach();
    struct Row {
        int pollMs;
        bool changedOnly;
        std::vector<std::intptr_t> moves;
    } rows[] = {
        {0, false, {33768, 33768, 33768, 34768, 34768}},  // never faster than minPollMs
        {0, true, {33768, 34768}},
        {20, false, {33768, 33768, 34768}},
        {20, true, {33768, 34768}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.pollMs << " ms, changedOnly " << row.changedOnly);
        ASSERT_NO_FATAL_FAILURE(setX(1000));
        ASSERT_TRUE(service_->capture(mainWindow, row.pollMs, row.changedOnly));
        // The reading at 5 ms comes too early for any row. With a period of 20 ms, readings fall
        // at 0, 20 and 40, so the move made at 30 shows only at 40.
        for (const int t : {0, 5, 10, 20, 30, 40}) {
            if (t == 30) {
                ASSERT_NO_FATAL_FAILURE(setX(2000));
            }
            service_->poll(sink_, now_ + t);
        }
        // Puts the next row's first reading well beyond any period still running from this one.
        now_ += 1000;
        std::vector<std::intptr_t> got;
        for (const Message& m : sink_.take(msg::joy1Move)) {
            got.push_back(m.lParam);
        }
        EXPECT_EQ(got, row.moves);
    }
}

TEST_F(SdlJoystickTest, ReleaseStopsPosting) {
    attach();
    // Every reading posts a move under this capture, so silence after the release cannot come from
    // a stick that did not move.
    ASSERT_TRUE(service_->capture(mainWindow, 0, false));
    poll();
    ASSERT_FALSE(sink_.posted.empty());
    sink_.posted.clear();

    service_->release();
    setX(-5000);
    setButtons(0b0001);
    poll();
    EXPECT_TRUE(sink_.posted.empty());
    EXPECT_EQ(service_->deviceCount(), 1);
}

TEST_F(SdlJoystickTest, SurvivesUnplugAndReadsTheDeviceWhenItComesBack) {
    attach();
    ASSERT_TRUE(service_->capture(mainWindow, 0, false));
    setButtons(0b0001);
    poll();
    sink_.posted.clear();

    detach();
    poll();
    poll();
    // The button held at the unplugging gives no up message.
    EXPECT_TRUE(sink_.posted.empty());

    attach();
    setX(20000);
    setButtons(0b0010);  // held while plugging in: not a press
    lookAgain();
    ASSERT_EQ(sink_.posted.size(), 1u) << "a move and no button message";
    EXPECT_EQ(sink_.posted[0].id, msg::joy1Move);
    EXPECT_EQ(sink_.posted[0].lParam, 52768);
    sink_.posted.clear();

    setButtons(0b0110);
    poll();
    const auto presses = sink_.take(msg::joy1ButtonDown);
    ASSERT_EQ(presses.size(), 1u);
    // Held 0b0110 with only 0b0100 changed: the button held while plugging in was taken as the
    // starting state.
    EXPECT_EQ(presses[0].wParam, 0x406u);
    // With a null buffer SDL_PeepEvents only counts the queued events in this range, which covers
    // joystick devices being added and removed too.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED),
              0)
        << "nobody drains SDL's queue, so nothing may pile up there";
}

TEST_F(SdlJoystickTest, DeviceWithoutAxesReportsButtonsButNoLight) {
    // attach() would give the device two axes, so it is made here; setting handle_ and attached_
    // lets TearDown remove it.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    handle_ = SDL_JoystickOpen(index);
    attached_ = true;
    ASSERT_TRUE(service_->capture(mainWindow, 0, false));
    poll();
    ASSERT_NO_FATAL_FAILURE(setButtons(0b0100));
    poll();
    // One message over both polls: even a capture that posts every reading sends no move without
    // an axis.
    ASSERT_EQ(sink_.posted.size(), 1u);
    EXPECT_EQ(sink_.posted[0].id, msg::joy1ButtonDown);
}

}  // namespace
}  // namespace zanto::platform::desktop
