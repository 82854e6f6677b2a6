# Fails when one of FILES ("|" between them) includes a header that only the backends and the
# OS layer may include; writes STAMP when none does.
set(forbidden
  "Q[A-Za-z]*" "qt[^\">]*" "SDL[^\">]*" "espeak[^\">]*" "X11/[^\">]*"
  "unistd\\.h" "fcntl\\.h" "sys/[^\">]*" "signal\\.h" "csignal" "pthread\\.h" "dirent\\.h"
  "boost/[^\">]*" "poll\\.h" "termios\\.h" "dlfcn\\.h" "[Ww]indows\\.h" "win[a-z]*\\.h" "io\\.h" "direct\\.h"
  "platform/desktop/[^\">]*" "platform/os/posix/[^\">]*" "platform/os/win32/[^\">]*" "platform/win32/[^\">]*")
list(JOIN forbidden "|" alternatives)
set(pattern "#[ \t]*include[ \t]*[<\"](${alternatives})[>\"]")

string(REPLACE "|" ";" files "${FILES}")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "${pattern}")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The timer's folders include what only a backend or the OS layer may:"
                      "${found}")
endif()
file(TOUCH ${STAMP})
