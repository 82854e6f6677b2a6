/*
 * Makes a randomly named folder in the constructor, reads and writes files in it byte for byte,
 * and removes the whole tree in the destructor.
 */
#include "temp_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace zanto::testing {

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 names(seed());
    const auto base = std::filesystem::temp_directory_path();
    // A name already taken makes create_directory return false and costs one more draw; other
    // failures throw from it at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("zanto-test-" + std::to_string(names()));
        // Made here, and by no one else, when it did not exist yet.
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // With an error code to fill, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream closes at the end of the statement, so a read that follows sees the
    // bytes.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

}  // namespace zanto::testing
