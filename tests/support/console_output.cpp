/*
 * Gives an action two scratch files to print to and returns what it wrote along with its status.
 */
#include "console_output.h"

#include <utility>

namespace zanto::testing {

ConsoleOutput captureConsole(const std::function<int(std::FILE* out, std::FILE* err)>& action) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ConsoleOutput said;
    said.status = action(out, err);
    for (auto [file, text] : {std::pair{out, &said.out}, std::pair{err, &said.err}}) {
        // The action leaves the position after its last byte; reading must start from the front.
        std::rewind(file);
        char buffer[4096];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text->append(buffer, got);
        }
        std::fclose(file);
    }
    return said;
}

}  // namespace zanto::testing
