// The Windows program's entry: the command line, the working folder, COM for the speech object,
// the common controls with visual styles; the timer itself runs in app/.
// windows.h first: the others build on it.
#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/console_actions.h"
#include "app/run_timer.h"
#include "app/timer_app.h"
#include "app/working_folder.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_text.h"
#include "platform/windows1252.h"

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
    // The console texts are UTF-8; a mistake quotes an argument, read in the timer's characters.
    command.mistake = zanto::platform::utf8From1252(command.mistake);
    return command;
}

std::wstring fromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
}

// A file or a pipe the stream was redirected to; not a console, not nothing.
bool redirected(HANDLE stream) {
    DWORD mode = 0;
    return stream != nullptr && stream != INVALID_HANDLE_VALUE &&
           GetFileType(stream) != FILE_TYPE_UNKNOWN && GetConsoleMode(stream, &mode) == 0;
}

// A scratch file that goes when it is closed, for what a console is to show.
std::FILE* scratchStream() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"zan", 0, name) == 0) {
        return nullptr;
    }
    HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    return _fdopen(descriptor, "w+b");
}

// The UTF-8 text of a scratch stream on the console in wide characters, so that «velocità» shows
// as written whatever the console's code page, every line ending in CR LF; then the stream goes.
void showOnConsole(std::FILE* scratch, HANDLE console) {
    std::string text;
    std::rewind(scratch);
    char piece[1 << 16];
    for (std::size_t read; (read = std::fread(piece, 1, sizeof piece, scratch)) > 0;) {
        text.append(piece, read);
    }
    std::fclose(scratch);
    std::wstring wide;
    const std::wstring converted = fromUtf8(text);
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const wchar_t c = converted[i];
        if (c == L'\uFEFF') {
            continue;  // a byte-order mark is for files
        }
        if (c == L'\n' && (i == 0 || converted[i - 1] != L'\r')) {
            wide += L'\r';
        }
        wide += c;
    }
    for (std::size_t at = 0; at < wide.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, chunk, &written, nullptr) || written == 0) {
            return;
        }
        at += written;
    }
}

// A windowed program has no console of its own, so a double click opens none. The options that
// only print (--help, --version, --esporta) write to where their streams were redirected, bytes as
// they are (the CSV's CR LF stays CR LF), and what is not redirected goes to the console the
// program was started from, if any.
int runConsoleAction(const zanto::CommandLine& command) {
    const bool outRedirected = redirected(GetStdHandle(STD_OUTPUT_HANDLE));
    const bool errRedirected = redirected(GetStdHandle(STD_ERROR_HANDLE));
    HANDLE console = INVALID_HANDLE_VALUE;
    bool attached = false;
    if (!outRedirected || !errRedirected) {
        // Started from a console: attached to it now, or already (as wine does); else none.
        attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
        console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    if (outRedirected) {
        _setmode(_fileno(stdout), _O_BINARY);
    }
    if (errRedirected) {
        _setmode(_fileno(stderr), _O_BINARY);
    }
    std::FILE* out = outRedirected ? stdout : scratchStream();
    std::FILE* err = errRedirected ? stderr : scratchStream();
    // With nowhere to go, a stream's text is dropped.
    std::FILE* nowhere = std::fopen("NUL", "wb");
    const int status = *zanto::runConsoleAction(command, out ? out : nowhere, err ? err : nowhere);
    for (std::FILE* scratch : {out, err}) {
        if (scratch != nullptr && scratch != stdout && scratch != stderr) {
            if (console != INVALID_HANDLE_VALUE) {
                showOnConsole(scratch, console);
            } else {
                std::fclose(scratch);
            }
        }
    }
    if (nowhere != nullptr) {
        std::fclose(nowhere);
    }
    if (console != INVALID_HANDLE_VALUE) {
        CloseHandle(console);
    }
    if (attached) {
        FreeConsole();
    }
    return status;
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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const zanto::CommandLine command = readCommandLine();
    if (command.action != zanto::CommandLine::Action::run) {
        return runConsoleAction(command);
    }
    std::string problem;
    const auto places = zanto::enterWorkingFolder(command, zanto::folderEnvironmentFromSystem(),
                                                  programFile(), problem);
    if (!places) {
        MessageBoxW(nullptr, fromUtf8(problem).c_str(),
                    toWide(zanto::TimerApp::applicationCaption).c_str(), MB_OK | MB_ICONERROR);
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // OLE for the one thread, around everything the speech object may be used by.
    const HRESULT ole = OleInitialize(nullptr);
    int status = 0;
    {
        // The backend's speech object is gone before OLE is.
        zanto::platform::win32::Win32Backend backend(places->folder);
        zanto::RunSettings settings{contactSetting(), places->folder, places->installedData,
                                    command.web};
        // Windows ends the process as soon as the session's end is answered: the program ends
        // first, as on any end request, with the log saved or left in the journal.
        settings.onSessionEnd = [&backend](std::function<void()> endProgram) {
            backend.onSessionEnd(std::move(endProgram));
        };
        status = zanto::runTimer(backend, settings);
    }
    if (SUCCEEDED(ole)) {
        OleUninitialize();
    }
    return status;
}
