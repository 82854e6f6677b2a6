/*
 * Starts a helper program with its standard output on a pipe, reads that output byte by byte and
 * ends the program without warning, once for Windows and once for POSIX systems. The constructor
 * leaves started_ false when it fails and closes what it had opened, so the destructor then has
 * nothing to release.
 */
#include "child_process.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zanto::testing {

#ifdef _WIN32
ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::filesystem::path& argument) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0)) {
        return;
    }
    // Both ends were created inheritable; the child needs just the writing one.
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writing;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The quotes keep a path with spaces in one argument. CreateProcessW may write into this
    // buffer, so it can't be a constant.
    std::wstring commandLine = L"\"" + program.wstring() + L"\" \"" + argument.wstring() + L"\"";
    PROCESS_INFORMATION child{};
    started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                              nullptr, nullptr, &startup, &child) != 0;
    // While this copy stays open, the pipe never reports its end, and readByte would wait for ever
    // after the child is gone.
    CloseHandle(writing);
    if (!started_) {
        CloseHandle(reading);
        return;
    }
    CloseHandle(child.hThread);
    process_ = reinterpret_cast<std::intptr_t>(child.hProcess);
    output_ = reinterpret_cast<std::intptr_t>(reading);
}

ChildProcess::~ChildProcess() {
    if (started_) {
        kill();
        CloseHandle(reinterpret_cast<HANDLE>(output_));
        CloseHandle(reinterpret_cast<HANDLE>(process_));
    }
}

bool ChildProcess::readByte(char& byte) {
    DWORD got = 0;
    return ReadFile(reinterpret_cast<HANDLE>(output_), &byte, 1, &got, nullptr) && got == 1;
}

bool ChildProcess::kill() {
    if (ended_) {
        return false;
    }
    ended_ = true;
    const auto process = reinterpret_cast<HANDLE>(process_);
    // Asked before the process is ended, since afterwards its own exit and this one look alike.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    TerminateProcess(process, 9);
    // TerminateProcess returns before the process is gone; its files may still be open until this
    // wait ends.
    WaitForSingleObject(process, INFINITE);
    return running;
}

std::filesystem::path besideThisProgram(const std::string& name) {
    std::wstring path(32768, L'\0');
    // The call returns the length of the path, which trims the buffer to it.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return std::filesystem::path(path).parent_path() / (name + ".exe");
}
#else
ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::filesystem::path& argument) {
    int output[2];
    if (::pipe(output) != 0) {
        return;
    }
    // A program that can't be run shows up late: the fork succeeds, started() is true, and the
    // child exits with 127, so the first readByte returns false.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    if (child < 0) {
        ::close(output[0]);
        return;
    }
    started_ = true;
    process_ = child;
    output_ = output[0];
}

ChildProcess::~ChildProcess() {
    if (started_) {
        kill();
        ::close(static_cast<int>(output_));
    }
}

bool ChildProcess::readByte(char& byte) {
    ssize_t got = 0;
    // A signal may interrupt the read before a byte arrives; that is not the end of the output.
    do {
        got = ::read(static_cast<int>(output_), &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
}

bool ChildProcess::kill() {
    if (ended_) {
        return false;
    }
    // Once waited for, the process id may be given to another process, so a second call must not
    // send the signal again.
    ended_ = true;
    const auto child = static_cast<pid_t>(process_);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that had already exited still accepts the signal, but its status then shows its own
    // exit, and the result is false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::filesystem::path besideThisProgram(const std::string& name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}
#endif

}  // namespace zanto::testing
