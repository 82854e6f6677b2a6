/*
 * Maps a cue name to a sound file on disk. The constructor fills the alias map once, each later
 * entry replacing an earlier one of the same lower-case name. resolve only reads that map but
 * checks the disk at every call, so a sound file added later is found, while an edited aliases
 * file needs a new object.
 */
#include "platform/cue_names.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/windows1252.h"

namespace zanto::platform {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // The result points into the caller's text and is valid only as long as that is.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

CueNames::CueNames(DataFolders folders) : folders_(std::move(folders)) {
    aliases_ = {{"whop", "whop.wav"},
                {"falsa", "falsa.wav"},
                {"gallo", "gallo.wav"},
                {defaultAlias, "default.wav"}};
    // The installation's file first, so that the working folder's lines are the ones that stay.
    for (auto folder = folders_.folders().rbegin(); folder != folders_.folders().rend(); ++folder) {
        readAliases(*folder / aliasesFileName);
    }
}

void CueNames::readAliases(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        // The first '=' splits the line, so a file name may hold more of them: "whop = a=b.wav"
        // gives a=b.wav.
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::string_view file = trimmed(text.substr(equals + 1));
        if (!name.empty() && !file.empty()) {
            aliases_[lowerCase(name)] = std::string(file);
        }
    }
}

std::filesystem::path CueNames::fileIn(std::string_view name1252) const {
    return folders_.find(pathFrom1252(name1252));
}

std::filesystem::path CueNames::resolve(std::string_view name) const {
    if (const auto alias = aliases_.find(lowerCase(name)); alias != aliases_.end()) {
        // An alias whose file is missing does not end the search; the name itself is tried next.
        if (const auto file = fileIn(alias->second); isFile(file)) {
            return file;
        }
    }
    if (!name.empty()) {
        if (const auto file = fileIn(name); isFile(file)) {
            return file;
        }
    }
    // at() finds its entry because the constructor puts the default alias in and nothing removes
    // entries.
    if (const auto file = fileIn(aliases_.at(defaultAlias)); isFile(file)) {
        return file;
    }
    return {};
}

}  // namespace zanto::platform
