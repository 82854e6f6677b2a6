#pragma once

namespace zanto::platform {

// A write to a pipe or a socket whose reader has gone (standard error piped into a program
// that ended, a client that left) fails as that write's error instead of ending the program:
// on POSIX SIGPIPE is ignored from here on. Windows raises no such signal.
void ignoreBrokenPipes();

}  // namespace zanto::platform
