// The Windows program's entry: COM for the speech object, the common controls with visual
// styles; the timer itself runs in app/.
// windows.h first: the others build on it.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run_timer.h"
#include "app/timer_app.h"
#include "platform/end_requests.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_text.h"

namespace {

// ZANTO_CONTACT in the timer's own characters; the timer makes the line of it.
std::string contactSetting() {
    const wchar_t* value = _wgetenv(L"ZANTO_CONTACT");
    return value == nullptr ? std::string{} : zanto::platform::win32::fromWide(value);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // OLE for the one thread, around everything the speech object may be used by.
    const HRESULT ole = OleInitialize(nullptr);
    {
        const std::filesystem::path folder = std::filesystem::current_path();
        zanto::platform::win32::Win32Backend backend(folder);
        zanto::TimerApp app(backend, folder,
                            zanto::TimerSettings{zanto::contactLine(contactSetting()), true});
        // Windows ends the process as soon as the session's end is answered: the program ends
        // first, as on any end request, with the log saved or left in the journal.
        bool running = false;
        backend.onSessionEnd([&app, &running] {
            zanto::platform::requestEnd();
            while (running && app.turn()) {
            }
        });
        app.startUp();
        running = true;
        while (app.turn()) {
        }
        running = false;
        app.shutDown();
    }
    if (SUCCEEDED(ole)) {
        OleUninitialize();
    }
    return 0;
}
