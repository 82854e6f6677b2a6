// The OS layer's broken pipes on Windows: a write to a closed pipe or socket already fails
// with an error of its own, and no signal ends the program.
#include "platform/os/broken_pipes.h"

namespace zanto::platform {

void ignoreBrokenPipes() {}

}  // namespace zanto::platform
