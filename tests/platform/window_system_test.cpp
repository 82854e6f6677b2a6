/*
 * Runs WindowSystem on a fake backend whose clock moves only when told to or when the system
 * waits, so timing is exact and repeatable. Tests schedule input with at(), let processOne() turn
 * due input, timers and paint requests into messages, and compare what the handlers received. A
 * window is first created and then shown with its handler, which starts its message flow. Further
 * tests cover waiting, modal loops nested in handlers and the time a message carries.
 */
#include "platform/window_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_backend.h"

namespace zanto::platform {
namespace {

using fake::FakeBackend;
using fake::FakeInput;

// The marked letters matter to the keyboard tests: V reaches the push button 201 and B the check
// box 206. The edit control 400 stores capitals, which tells typed text from the key that was
// sent.
WindowTemplate twoButtons() {
    WindowTemplate layout;
    layout.controls = {
        {201, ControlClass::Button, "&V", 0, 0, 10, 10, style::bsPushButton},
        {206, ControlClass::Button, "&B", 0, 0, 10, 10, style::bsAutoCheckBox},
        {400, ControlClass::Edit, "", 0, 0, 10, 10, style::esMultiline | style::esUppercase},
    };
    return layout;
}

// Notes each message as "who:message:wParam" with the numbers Windows uses: 2 destroy, 15 paint,
// 272 dialog initialisation, 273 command, 275 timer. For a command wParam is the control, for a
// timer its identifier.
struct Recorder {
    std::vector<std::string> seen;
    int answer = 0;

    MessageHandler handler(std::string who) {
        // The handler points to this Recorder and reads answer at each call, so a test can change
        // the reply after the handler is registered. It must not be called once the Recorder is
        // gone. The name is copied into it.
        return [this, who](Window&, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
            seen.push_back(who + ":" + std::to_string(message) + ":" + std::to_string(wParam));
            return answer;
        };
    }
};

class WindowSystemTest : public ::testing::Test {
  protected:
    // Handles what is due at the present virtual time and doesn't move the clock, so input or
    // timers set for later are still waiting when it returns.
    void runUntilIdle() {
        while (ui.processOne().handled) {
        }
    }

    // Declared before ui because ui is constructed from it, and so also destroyed after it.
    FakeBackend fake;
    WindowSystem ui{fake};
};

TEST_F(WindowSystemTest, WindowCountsAsOpenFromInitialisationUntilDestruction) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    // Creating a window makes it exist, but it isn't counted as open until show() has initialised
    // it.
    EXPECT_EQ(ui.openWindowCount(), 0);
    EXPECT_TRUE(w.exists());
    ui.show(w, window.handler("win"));
    EXPECT_EQ(ui.openWindowCount(), 1);
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen.front(), "win:272:0");  // initDialog before anything else

    ui.destroy(w);
    // No queue is run in between: the destroy message reaches the handler inside destroy() itself.
    EXPECT_EQ(window.seen.back(), "win:2:0");
    EXPECT_EQ(ui.openWindowCount(), 0);
    EXPECT_FALSE(w.exists());
    w.setText(400, "ignored");  // harmless after destruction
    EXPECT_EQ(w.text(400), "");
}

TEST_F(WindowSystemTest, CommandGoesToTheControlFirstAndToTheWindowWhenItReturnsZero) {
    Recorder window;
    Recorder control;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    ui.setControlHandler(w, 201, control.handler("own"));
    runUntilIdle();
    // Drops what showing the window produced, so that the comparisons below see the click alone.
    window.seen.clear();

    fake.at(0, FakeInput::click(201));
    runUntilIdle();
    EXPECT_EQ(control.seen, std::vector<std::string>{"own:273:201"});
    EXPECT_EQ(window.seen, std::vector<std::string>{"win:273:201"});

    control.answer = 1;
    fake.at(0, FakeInput::click(201));
    runUntilIdle();
    // The list wasn't cleared after the first click, so a size of 1 means the second click added
    // nothing.
    EXPECT_EQ(window.seen.size(), 1u) << "a control handler returning 1 keeps the command";
}

TEST_F(WindowSystemTest, KeysFollowTheKeyboardRulesThroughTheQueue) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    w.setFocus(201);
    runUntilIdle();
    window.seen.clear();

    // The order counts. While a button has the focus a plain letter acts as a shortcut, so 'v' is
    // typed only because the click on 400 comes before it. A repeat that also clicked would flip
    // 206 back to unchecked and add a second command.
    fake.at(0, FakeInput::keyDown('b'));               // letter on a button: clicks 206
    fake.at(0, FakeInput::keyDown('b', false, true));  // its auto-repeat: nothing
    fake.at(0, FakeInput::click(400));                 // focus to the edit control
    fake.at(0, FakeInput::keyDown('v'));               // typed, in capitals
    fake.at(0, FakeInput::keyDown('\xe0'));            // a small a grave
    fake.at(0, FakeInput::keyDown('v', true));         // Alt+V clicks 201 from the edit control
    runUntilIdle();

    EXPECT_EQ(window.seen, (std::vector<std::string>{"win:273:206", "win:273:201"}));
    EXPECT_TRUE(w.checked(206)) << "an auto check box flips on a keyboard click";
    EXPECT_EQ(w.text(400), "V\xc0");
}

TEST_F(WindowSystemTest, MouseClickOnACheckBoxFlipsItOnceAndTakesTheFocus) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    // An odd number of clicks ends checked only if each flips the box once. A double flip on every
    // click would leave it unchecked.
    fake.at(0, FakeInput::click(206));
    fake.at(0, FakeInput::click(206));
    fake.at(0, FakeInput::click(206));
    runUntilIdle();
    EXPECT_TRUE(w.checked(206));
    EXPECT_EQ(w.focus(), 206);
}

// With a keyboard home, a clicked button clicks but the keyboard goes home, already while the
// command runs; Esc in the edit control goes home without a command.
TEST_F(WindowSystemTest, KeyboardHomeTakesTheFocusAfterAMouseClickAndAfterEsc) {
    WindowTemplate layout = twoButtons();
    layout.keyboardHome = 201;
    Window& w = ui.create(layout);
    std::vector<int> focusDuringCommand;
    ui.show(w, [&](Window& window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
        if (message == msg::command) {
            // Each command adds two entries, its control and the focus at that moment. The final
            // {206, 201} therefore shows that focus had already moved during the command, and also
            // that no second command came.
            focusDuringCommand.push_back(static_cast<int>(wParam));
            focusDuringCommand.push_back(window.focus());
        }
        return 0;
    });
    fake.at(0, FakeInput::click(206));
    runUntilIdle();
    EXPECT_TRUE(w.checked(206));
    EXPECT_EQ(w.focus(), 201);
    // Scheduling at the current virtual time makes the input due at once.
    fake.at(fake.clock().monotonicMs(), FakeInput::click(400));
    runUntilIdle();
    // Esc has to start from the edit control, otherwise the check for 201 afterwards would hold
    // without any key being handled.
    ASSERT_EQ(w.focus(), 400) << "a click in the edit control gives it the keyboard";
    fake.at(fake.clock().monotonicMs(), FakeInput::keyDown('\x1b'));
    runUntilIdle();
    EXPECT_EQ(w.focus(), 201);
    EXPECT_EQ(focusDuringCommand, (std::vector<int>{206, 201})) << "Esc clicked nothing";
    EXPECT_EQ(w.text(400), "");
}

TEST_F(WindowSystemTest, TimersTickOnTheVirtualClockPerWindowAndIdentifier) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    ui.setTimer(w, 1, 1000);
    ui.setTimer(w, 7, 300);
    runUntilIdle();
    window.seen.clear();

    // The queue is emptied after every millisecond, so ticks are seen in the order they fall due:
    // identifier 7 at 300, 600 and 900, then identifier 1 at 1000 in the last round.
    for (int ms = 0; ms < 1000; ++ms) {
        fake.fakeClock().sleepMs(1);
        runUntilIdle();
    }
    EXPECT_EQ(window.seen,
              (std::vector<std::string>{"win:275:7", "win:275:7", "win:275:7", "win:275:1"}));
    EXPECT_TRUE(ui.killTimer(w, 7));
    // The return value tells whether there was a timer to stop, so the second call gives false.
    EXPECT_FALSE(ui.killTimer(w, 7));
}

TEST_F(WindowSystemTest, RepeatedInvalidationGivesOnePaint) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    // Showing the window requests a paint of its own, which has to be handled first to be kept out
    // of the count.
    runUntilIdle();
    window.seen.clear();
    ui.invalidate(w.id());
    ui.invalidate(w.id());
    runUntilIdle();
    EXPECT_EQ(window.seen, std::vector<std::string>{"win:15:0"});
}

TEST_F(WindowSystemTest, SystemCloseDestroysAWindowWhoseHandlerLeavesItUnhandled) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    fake.at(5, FakeInput::systemClose());
    runUntilIdle();
    EXPECT_TRUE(w.exists()) << "input waits for its virtual time";
    // The close is due at 5 ms and the clock stood at 0 until here. The single step that follows
    // must deliver it, destroy the window because the handler answered 0, and report the new count
    // of open windows.
    fake.fakeClock().sleepMs(5);
    const auto step = ui.processOne();
    EXPECT_TRUE(step.handled);
    EXPECT_EQ(step.openWindows, 0);
    EXPECT_FALSE(w.exists());
}

TEST_F(WindowSystemTest, ModalWaitDispatchesOtherWindowsMessagesInOrder) {
    Recorder main;
    Recorder modal;
    Window& mainWindow = ui.create(twoButtons());
    ui.show(mainWindow, main.handler("main"));
    ui.setTimer(mainWindow, 1, 1000);
    runUntilIdle();
    main.seen.clear();

    Window& popup = ui.create(WindowTemplate{});
    ui.show(popup, [&](Window& self, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
        modal.seen.push_back(std::to_string(message));
        if (message == msg::timer && wParam == 1) {
            ui.destroy(self);
        }
        return 0;
    });
    // Both windows use timer identifier 1, so the lists also show that timers are kept apart by
    // window.
    ui.setTimer(popup, 1, 2500);
    fake.at(1200, FakeInput::click(201));
    // The wait itself moves the clock from one due event to the next: main's timer at 1000, the
    // click at 1200, main's timer at 2000, then the popup's at 2500. There the popup destroys
    // itself from its own handler and the wait ends, before main's next tick at 3000.
    ui.waitWhileOpen(popup);

    EXPECT_EQ(fake.fakeClock().monotonicMs(), 2500);
    EXPECT_EQ(main.seen, (std::vector<std::string>{"main:275:1", "main:273:201", "main:275:1"}));
    EXPECT_EQ(modal.seen.back(), "2");
}

TEST_F(WindowSystemTest, WaitEndsAtTheDeadlineTheNextInputOrTheNextTimerWhicheverComesFirst) {
    struct Row {
        const char* name;
        std::int64_t deadline;
        std::int64_t inputAt;  // -1: none
        int timerMs;           // 0: none
        std::int64_t woke;
    };
    const Row rows[] = {
        {"deadline first", 40, 100, 500, 40}, {"input first", 400, 70, 500, 70},
        {"timer first", 400, 300, 150, 150},  {"nothing else due", 250, -1, 0, 250},
        {"deadline passed", -5, 30, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row gets a backend of its own, so its clock starts at 0 and no input or timer is
        // left over from the row before.
        FakeBackend backend;
        WindowSystem system{backend};
        Window& w = system.create(twoButtons());
        system.show(w, [](Window&, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; });
        // The paint request from show() must be gone, since pending work would end the wait at 0
        // in every row.
        while (system.processOne().handled) {
        }
        if (row.inputAt >= 0) {
            backend.at(row.inputAt, FakeInput::click(201));
        }
        if (row.timerMs > 0) {
            system.setTimer(w, 1, row.timerMs);
        }
        // The clock stops at the earliest of the three times: with deadline 400, input at 300 and
        // a timer of 150 it stops at 150. A deadline already passed moves it neither back nor on
        // to the input at 30.
        system.waitForWork(row.deadline);
        EXPECT_EQ(backend.fakeClock().monotonicMs(), row.woke);
    }
}

TEST_F(WindowSystemTest, WaitDoesNotBlockWhileSomethingIsPending) {
    Recorder window;
    Window& w = ui.create(twoButtons());
    ui.show(w, window.handler("win"));
    // The paint request of the show is pending.
    ui.waitForWork(500);
    EXPECT_EQ(fake.fakeClock().monotonicMs(), 0);
    runUntilIdle();
    // A posted message counts as pending work just as a paint request does; if it were overlooked,
    // the clock would run on to 500.
    ui.post(Message{w.id(), 0, msg::command, 206, 0});
    ui.waitForWork(500);
    EXPECT_EQ(fake.fakeClock().monotonicMs(), 0);
}

TEST_F(WindowSystemTest, HandlersSeeTheTimeTheirInputWasMadeAlsoAfterANestedLoop) {
    Window& mainWindow = ui.create(twoButtons());
    std::vector<std::int64_t> seen;
    ui.show(mainWindow, [](Window&, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; });
    runUntilIdle();
    Window& popup = ui.create(WindowTemplate{});
    ui.setControlHandler(
        mainWindow, 201, [&](Window&, std::uint32_t, std::uintptr_t, std::intptr_t) {
            seen.push_back(ui.messageTime());
            // This handler is entered again for the second click while the first call is still
            // waiting. Only the first call opens the popup; the nested one just records its time
            // and returns.
            if (seen.size() == 1) {
                // A modal window whose loop handles the second click.
                ui.show(popup,
                        [](Window&, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; });
                ui.setTimer(popup, 1, 500);
                // The function given to the wait is asked between messages. Once the nested click
                // has been recorded it destroys the popup, which ends the loop; the popup's own
                // handler ignores everything.
                ui.waitWhileOpen(popup, [&] {
                    if (seen.size() == 2) {
                        ui.destroy(popup);
                    }
                    return WindowSystem::never;
                });
                // Back in the first click's handler the time must again be 100 and not the 130 of
                // the click handled in between.
                seen.push_back(ui.messageTime());
            }
            return 1;
        });
    fake.at(100, FakeInput::click(201));
    fake.at(130, FakeInput::click(201));
    // The first click is handled late, as after speech.
    fake.fakeClock().advanceMs(400);
    runUntilIdle();
    // The clock already stands at 400 when both clicks are handled, so reading it in place of the
    // input's own time would give 400 for all three.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{100, 130, 100}));
    // A message the backend did not time is timed when it is posted; outside a handler, now.
    fake.fakeClock().advanceMs(20);
    // 400 + 20: the nested loop found its work already due and didn't move the clock.
    EXPECT_EQ(ui.messageTime(), 420);
}

}  // namespace
}  // namespace zanto::platform
