// The Windows program's entry: the command line, the working folder, COM for the speech object,
// the common controls with visual styles; the timer itself runs in app/.
// windows.h first: the others build on it.
#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/console_actions.h"
#include "app/run_timer.h"
#include "app/timer_app.h"
#include "app/working_folder.h"
#include "platform/os/end_requests.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_text.h"

namespace {

using zanto::platform::win32::fromWide;
using zanto::platform::win32::toWide;

// ZANTO_CONTACT in the timer's own characters; the timer makes the line of it.
std::string contactSetting() {
    const wchar_t* value = _wgetenv(L"ZANTO_CONTACT");
    return value == nullptr ? std::string{} : fromWide(value);
}

// The arguments after the program's name, as the system split them.
std::vector<std::wstring> commandLineArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.emplace_back(words[i]);
    }
    LocalFree(words);
    return arguments;
}

// The options are read in the timer's characters; a path made of an argument is made again from
// its wide text, so that a folder or an archive may have any name.
std::filesystem::path withWideName(const std::filesystem::path& parsed,
                                   const std::vector<std::wstring>& arguments) {
    for (const std::wstring& argument : arguments) {
        const std::size_t equals =
            argument.starts_with(L"--") ? argument.find(L'=') : argument.npos;
        const std::wstring value = equals == argument.npos ? argument : argument.substr(equals + 1);
        if (!value.empty() && std::filesystem::path(fromWide(value)) == parsed) {
            return std::filesystem::path(value);
        }
    }
    return parsed;
}

zanto::CommandLine readCommandLine() {
    const std::vector<std::wstring> wide = commandLineArguments();
    std::vector<std::string> narrow;
    for (const std::wstring& argument : wide) {
        narrow.push_back(fromWide(argument));
    }
    zanto::CommandLine command =
        zanto::parseCommandLine(std::vector<std::string_view>(narrow.begin(), narrow.end()));
    if (command.folder) {
        command.folder = withWideName(*command.folder, wide);
    }
    if (!command.archive.empty()) {
        command.archive = withWideName(command.archive, wide);
    }
    return command;
}

// A windowed program has no standard output of its own: started from a console without
// redirection, it writes to that console. Bytes go out as written: the CSV's CR LF stays CR LF.
void prepareStandardStreams() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(_fileno(stdout), _O_BINARY);
}

std::filesystem::path programFile() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2);
    }
}

int runTimer(const zanto::WorkingPlaces& places, const zanto::CommandLine& command) {
    zanto::platform::win32::Win32Backend backend(places.folder);
    zanto::TimerSettings settings{zanto::contactLine(contactSetting()), true, places.installedData};
    settings.web = command.web;
    zanto::TimerApp app(backend, places.folder, std::move(settings));
    // Windows ends the process as soon as the session's end is answered: the program ends
    // first, as on any end request, with the log saved or left in the journal.
    bool running = false;
    backend.onSessionEnd([&app, &running] {
        zanto::platform::requestEnd();
        while (running && app.turn()) {
        }
    });
    if (!app.startUp()) {
        return 1;
    }
    running = true;
    while (app.turn()) {
    }
    running = false;
    app.shutDown();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const zanto::CommandLine command = readCommandLine();
    if (command.action != zanto::CommandLine::Action::run) {
        prepareStandardStreams();
        return *zanto::runConsoleAction(command, stdout, stderr);
    }
    std::string problem;
    const auto places = zanto::enterWorkingFolder(command, zanto::folderEnvironmentFromSystem(),
                                                  programFile(), problem);
    if (!places) {
        MessageBoxW(nullptr, toWide(problem).c_str(), L"Zanto", MB_OK | MB_ICONERROR);
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // OLE for the one thread, around everything the speech object may be used by.
    const HRESULT ole = OleInitialize(nullptr);
    const int status = runTimer(*places, command);
    if (SUCCEEDED(ole)) {
        OleUninitialize();
    }
    return status;
}
