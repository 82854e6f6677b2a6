// The desktop backend: Qt 6 Widgets for windows and input, SDL2 for the joystick, SDL2_mixer
// for sound cues and the voice, espeak-ng for speech. What works, as tested headless and under
// Xvfb: docs/backend-desktop.md.
#include "platform/desktop/desktop_backend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cassert>
#include <filesystem>
#include <utility>

#include "platform/bitmap_header.h"
#include "platform/desktop/espeak_speech.h"
#include "platform/desktop/glib_deadline.h"
#include "platform/desktop/held_keys.h"
#include "platform/desktop/qt_message_boxes.h"
#include "platform/desktop/sdl_joystick.h"
#include "platform/desktop/sdl_sound.h"
#include "platform/desktop/x11_input_wake.h"
#include "platform/native/system_clock.h"
#include "platform/os/end_requests.h"
#include "platform/refresh_interval.h"
#include "platform/speech_members.h"
#include "platform/windows1252.h"

namespace zanto::platform::desktop {

namespace {

// Whether a key released may still be held: where the platform does not say so itself, a held
// key repeats as release and press pairs that Qt flags. Offscreen makes no repeats at all.
bool releasesMayBeRepeats() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal") {
        return false;
    }
    return !askForRepeatsWithoutReleases();
}

// Sees every event of the application first and hands those of the program's windows to them.
// Keys let go in other windows (a message box) are noted too, so that no key stays held.
class InputFilter final : public QObject {
  public:
    InputFilter(std::vector<DesktopWindow*>& windows, HeldKeys& heldKeys)
        : windows_(windows), heldKeys_(heldKeys) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Close:
            case QEvent::Show:
            case QEvent::WindowStateChange:
            case QEvent::Expose:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                break;
            default:
                return false;
        }
        for (DesktopWindow* window : windows_) {
            if (window->owns(receiver)) {
                return window->filter(receiver, event);
            }
        }
        if (event->type() == QEvent::KeyPress) {
            heldKeys_.press(keyIdentity(*static_cast<QKeyEvent*>(event)));
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            heldKeys_.release(keyIdentity(*key), key->isAutoRepeat());
        }
        return false;
    }

  private:
    std::vector<DesktopWindow*>& windows_;
    HeldKeys& heldKeys_;
};

}  // namespace

// How long a hold sleeps between two looks at the window system.
constexpr std::int64_t holdSliceMs = 5;

struct DesktopBackend::Impl final : NativeWindows {
    Impl(Clock* otherClock, std::vector<std::filesystem::path> dataFolders)
        : clock(otherClock ? *otherClock : systemClock),
          sound(audio, currentFolderThen(std::move(dataFolders))) {
        QCoreApplication::instance()->installEventFilter(&filter);
        deadlineTimer.setSingleShot(true);
        deadlineTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &screenWatch,
                         [this] { refreshMs = 0; });
    }

    SystemClock systemClock;
    Clock& clock;
    QtMessageBoxes boxes;
    AudioDevice audio;
    SdlSound sound;
    EspeakSpeech voice{audio};
    VoiceSpeechEngines speech{voice};
    SdlJoystick joystick;
    ScreenCounters counters;
    HeldKeys heldKeys{clock, releasesMayBeRepeats()};
    std::vector<DesktopWindow*> windows;
    InputFilter filter{windows, heldKeys};
    // Ends a wait at its deadline: GLib's own where Qt waits in GLib's loop, or else a Qt
    // timer, whose tick is the event that wakes Qt's wait.
    std::unique_ptr<GlibDeadline> glibDeadline = GlibDeadline::forQtEventLoop();
    QTimer deadlineTimer;
    // Wakes a wait when an end is requested.
    std::unique_ptr<QSocketNotifier> endRequestNotifier;
    // Qt's events were all taken by the last wait, and the loop has not looked since.
    bool justWaited = false;
    // The thread was held since the loop last looked: Qt may keep input it read meanwhile.
    bool heldSinceLastLook = false;
    // The primary screen's refresh interval; 0 until read, and again after a change.
    int refreshMs = 0;
    QObject screenWatch;
    QMetaObject::Connection refreshRateWatch;

    static DataFolders currentFolderThen(std::vector<std::filesystem::path> folders) {
        folders.insert(folders.begin(), std::filesystem::current_path());
        return DataFolders(std::move(folders));
    }
    ~Impl() override {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(&filter);
            // Windows destroyed last are still waiting for their deletion.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::unique_ptr<NativeWindow> create(WindowId id, const WindowTemplate& layout,
                                         InputSink& input) override {
        auto window = std::make_unique<DesktopWindow>(
            id, layout, input, counters, heldKeys,
            [this](DesktopWindow* gone) { std::erase(windows, gone); });
        windows.push_back(window.get());
        return window;
    }

    std::optional<PixelSize> bitmapSize(const std::string& file) override {
        return bitmapFileSize(pathFrom1252(file));
    }

    void pumpInput(InputSink& input) override {
        ++counters.turns;
        // First the pictures of the last turn.
        flushDuePanels();
        // Input read during a hold comes now: this pass or, once the server's answer is in, the
        // next wait takes it.
        if (std::exchange(heldSinceLastLook, false) && !windows.empty()) {
            wakeForInputKeptByQt(*windows.front()->topWidget());
        }
        // Right after a wait, Qt has just taken every event that was there: input that came
        // since then (or a repaint Qt asked itself for) ends the next wait at once, and input
        // keeps its own time. One look fewer per turn.
        if (!std::exchange(justWaited, false)) {
            QCoreApplication::processEvents();
        }
        // processEvents leaves deferred deletions to an event loop that never runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::int64_t now = clock.monotonicMs();
        joystick.poll(input, now);
        // A light barrier may ask for its cue at any moment: the output stays ready for it.
        if (!joystick.reading()) {
            audio.restIfQuiet(now);
        }
    }

    void waitForInput(std::int64_t deadlineMs) override {
        if (endRequested()) {
            return;
        }
        // Pictures of this turn go to the screen now rather than wake the wait at once.
        flushDuePanels();
        watchEndRequests();
        const std::int64_t now = clock.monotonicMs();
        std::int64_t until = deadlineMs;
        if (const auto poll = joystick.nextPollMs(now)) {
            until = std::min(until, *poll);
        }
        if (until <= now) {
            return;
        }
        if (&clock != &systemClock) {
            // A clock of the test's own moves only when slept on: Qt's events, then the wait.
            QCoreApplication::processEvents();
            clock.sleepMs(static_cast<int>(std::min<std::int64_t>(until - now, 60'000)));
            return;
        }
        // Qt waits for its next event: input, a repaint, the window manager, a timer of its own
        // or this one. Input that comes is filtered into the queue with its time.
        const std::int64_t waitMs = std::min<std::int64_t>(until - now, 60'000);
        if (glibDeadline != nullptr) {
            glibDeadline->endWaitIn(waitMs);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            glibDeadline->clear();
        } else {
            deadlineTimer.start(static_cast<int>(waitMs));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            deadlineTimer.stop();
        }
        justWaited = true;
    }

    void flushDuePanels() {
        for (DesktopWindow* window : windows) {
            window->flushDuePanels();
        }
    }

    void watchEndRequests() {
        if (endRequestNotifier) {
            // Quiet since it last fired: the request was taken, so the next one must wake again.
            endRequestNotifier->setEnabled(true);
            return;
        }
        const std::intptr_t handle = endRequestWakeHandle();
        if (handle == noEndRequestWakeHandle) {
            return;
        }
        endRequestNotifier =
            std::make_unique<QSocketNotifier>(static_cast<qintptr>(handle), QSocketNotifier::Read);
        QObject::connect(endRequestNotifier.get(), &QSocketNotifier::activated, [this] {
            // The request stays noted for the loop, and the descriptor readable until the loop
            // takes it: the notifier rests so that Qt does not fire it again meanwhile.
            endRequestNotifier->setEnabled(false);
        });
    }

    int refreshIntervalMs() override {
        // Asked for on every turn with lanes running: read once, and again when the screen or
        // its rate changes.
        if (refreshMs == 0) {
            double hz = 0.0;  // not known
            QObject::disconnect(refreshRateWatch);
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                if (screen->refreshRate() >= 1.0) {
                    hz = screen->refreshRate();
                }
                refreshRateWatch = QObject::connect(screen, &QScreen::refreshRateChanged,
                                                    &screenWatch, [this] { refreshMs = 0; });
            }
            refreshMs = platform::refreshIntervalMs(hz);
        }
        return refreshMs;
    }

    void holdMs(int milliseconds) override {
        // Repaints and the window manager's pings go on; keys and clicks wait inside Qt, and
        // the joystick is not polled, so the queue sees them afterwards in their order, at the
        // next pumpInput.
        heldSinceLastLook = true;
        const std::int64_t until = clock.monotonicMs() + milliseconds;
        for (std::int64_t left = milliseconds; left > 0; left = until - clock.monotonicMs()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            flushDuePanels();
            clock.sleepMs(static_cast<int>(std::min<std::int64_t>(left, holdSliceMs)));
        }
    }

    DesktopWindow* find(WindowId id) const {
        auto it = std::find_if(windows.begin(), windows.end(),
                               [id](const DesktopWindow* w) { return w->id() == id; });
        return it == windows.end() ? nullptr : *it;
    }
};

DesktopBackend::DesktopBackend(std::vector<std::filesystem::path> dataFolders)
    : DesktopBackend(nullptr, std::move(dataFolders)) {}

DesktopBackend::DesktopBackend(Clock& clock) : DesktopBackend(&clock, {}) {}

DesktopBackend::DesktopBackend(Clock* clock, std::vector<std::filesystem::path> dataFolders) {
    assert(QApplication::instance() != nullptr && "make the QApplication before the backend");
    impl_ = std::make_unique<Impl>(clock, std::move(dataFolders));
}

DesktopBackend::~DesktopBackend() = default;

Clock& DesktopBackend::clock() {
    return impl_->clock;
}
NativeWindows& DesktopBackend::windows() {
    return *impl_;
}
MessageBoxes& DesktopBackend::messageBoxes() {
    return impl_->boxes;
}
SoundService& DesktopBackend::sound() {
    return impl_->sound;
}
SpeechEngines& DesktopBackend::speech() {
    return impl_->speech;
}
JoystickService& DesktopBackend::joystick() {
    return impl_->joystick;
}

void DesktopBackend::answerMessageBoxesWith(std::optional<MessageBoxAnswer> answer) {
    impl_->boxes.answerWith(answer);
}

const std::vector<std::string>& DesktopBackend::answeredMessageBoxes() const {
    return impl_->boxes.answered();
}

QWidget* DesktopBackend::windowWidget(WindowId window) const {
    const DesktopWindow* w = impl_->find(window);
    return w ? w->topWidget() : nullptr;
}

QWidget* DesktopBackend::controlWidget(WindowId window, int control) const {
    const DesktopWindow* w = impl_->find(window);
    return w ? w->controlWidget(control) : nullptr;
}

Picture DesktopBackend::shownPicture(WindowId window, int control) const {
    const DesktopWindow* w = impl_->find(window);
    return w ? w->shownPicture(control) : Picture{};
}

const ScreenCounters& DesktopBackend::counters() const {
    return impl_->counters;
}

}  // namespace zanto::platform::desktop
