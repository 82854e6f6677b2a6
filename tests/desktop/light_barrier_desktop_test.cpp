/*
 * Drives the whole timer with a virtual joystick whose axis plays the light level. The application
 * is started first and the device attached afterwards, then the level is raised and lowered to
 * stop lanes one by one. Results are read from the window's label and log, and from the race
 * state. Nothing moves unless the test turns the application's loop, so each change of level is
 * followed by a bounded wait.
 */
#include <SDL.h>

#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <chrono>
#include <functional>
#include <string>

#include "app/control_ids.h"
#include "app/timer_app.h"
#include "platform/desktop/desktop_backend.h"

namespace zanto {

// The light barrier end to end: an SDL virtual joystick plugged in after start-up, its x axis
// read by the real joystick service, through the real timer and window.
class LightBarrierDesktopTest : public QObject {
    Q_OBJECT

  private slots:
    void beamBreaksStopLanesOnAJoystickPluggedInLater() {
        // Set before the backend is made, because SDL reads this hint when its joystick support
        // starts.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        QTemporaryDir folder;
        platform::desktop::DesktopBackend backend;
        if (SDL_NumJoysticks() > 0) {
            QSKIP("a real joystick is plugged in; the timer would read it first");
        }
        backend.answerMessageBoxesWith(platform::MessageBoxAnswer::Ok);
        TimerApp app(backend, folder.path().toStdString(), TimerSettings{defaultContact, false});
        app.startUp();
        QCOMPARE(backend.answeredMessageBoxes().size(), std::size_t{1});  // "No joysticks!!!"

        const auto turnUntil = [&](const std::function<bool()>& done) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!done() && std::chrono::steady_clock::now() < limit) {
                app.turn();
            }
            // Asked once more, so a condition met by the last turn before the limit still counts.
            return done();
        };
        const auto label = [&] { return app.mainWindow().text(control::lightLevelLabel); };
        const auto log = [&] { return app.mainWindow().text(control::logBox); };
        const auto stops = [&] {
            int count = 0;
            for (auto at = log().find("STOP"); at != std::string::npos;
                 at = log().find("STOP", at + 1)) {
                ++count;
            }
            return count;
        };

        // Two axes, four buttons and no hats.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        QVERIFY2(index >= 0, SDL_GetError());
        SDL_Joystick* device = SDL_JoystickOpen(index);
        QVERIFY(device != nullptr);
        const auto setLevel = [&](int level) {
            // Spreads levels 0 to 255 over the signed 16-bit axis: 10 gives -30208 and 200 gives
            // 18432.
            SDL_JoystickSetVirtualAxis(device, 0, static_cast<Sint16>(level * 256 - 32768));
        };

        setLevel(10);
        QVERIFY(turnUntil([&] { return label() == "Lux 10"; }));
        app.race().startRace();
        for (int finisher = 1; finisher <= 3; ++finisher) {
            setLevel(200);
            QVERIFY(turnUntil([&] { return stops() == finisher; }));
            QCOMPARE(label(), std::string("Lux 200"));
            // The low level must be seen before the next pass, or the following 200 would be no
            // change at all.
            setLevel(10);
            QVERIFY(turnUntil([&] { return label() == "Lux 10"; }));
        }
        // Lanes count from 0: three breaks have stopped index 2, while index 3 still runs.
        QCOMPARE(app.raceState().laneRunning[2], 0);
        QCOMPARE(app.raceState().laneRunning[3], 1);

        // Unplugged mid-race: the program and the keyboard carry on.
        SDL_JoystickClose(device);
        QCOMPARE(SDL_JoystickDetachVirtual(index), 0);
        QTest::keyClick(backend.windowWidget(app.mainWindow().id())->focusWidget(), 'S');
        QVERIFY(turnUntil([&] { return stops() == 4; }));
        // The label keeps the last level read before the joystick went.
        QCOMPARE(label(), std::string("Lux 10"));
    }
};

}  // namespace zanto

QTEST_MAIN(zanto::LightBarrierDesktopTest)
#include "light_barrier_desktop_test.moc"
