#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace zanto::testing {

// What a console action said, and its exit status.
struct ConsoleOutput {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `action` with its standard output and error in scratch files, and reads them back.
ConsoleOutput captureConsole(const std::function<int(std::FILE* out, std::FILE* err)>& action);

}  // namespace zanto::testing
