#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zanto::testing {

// Another program started by a test, its standard output read through a pipe, ended at once
// (as a crash or a power cut ends it) when the test says so or when this object goes.
class ChildProcess {
  public:
    // `program` with one argument.
    ChildProcess(const std::filesystem::path& program, const std::filesystem::path& argument);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    // The next byte it writes; false when its output ended first.
    bool readByte(char& byte);
    // Ends it on the spot and waits until it is gone; true when it was still running.
    bool kill();

  private:
    bool started_ = false;
    bool ended_ = false;
    std::intptr_t process_ = -1;  // a process id or handle, as the system gives it
    std::intptr_t output_ = -1;   // the reading end of its standard output
};

// A file beside the running test program (a helper program built with it).
std::filesystem::path besideThisProgram(const std::string& name);

}  // namespace zanto::testing
