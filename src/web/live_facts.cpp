#include "web/live_facts.h"

#include <algorithm>

namespace zanto::web {

std::string_view LogText::readPart() const {
    return read ? std::string_view(*read).substr(0, readKept) : std::string_view();
}

std::string LogText::whole() const {
    std::size_t size = readPart().size();
    if (added) {
        for (const std::string& line : *added) {
            size += line.size();
        }
    }
    std::string out;
    out.reserve(size);
    out = readPart();
    if (added) {
        for (const std::string& line : *added) {
            out += line;
        }
    }
    return out;
}

void LogFeed::lineAdded(std::string_view line) {
    // The lines since the last whole read are few (those of one second): copying them keeps
    // every text handed over unchanged.
    auto added = std::make_shared<std::vector<std::string>>(*text_.added);
    added->emplace_back(line);
    text_.added = std::move(added);
    ++text_.version;
}

namespace {

bool holds(std::string_view text, const LogText& log) {
    const std::string_view read = log.readPart();
    if (text.substr(0, read.size()) != read) {
        return false;
    }
    std::size_t at = read.size();
    for (const std::string& line : *log.added) {
        if (text.substr(at, line.size()) != line) {
            return false;
        }
        at += line.size();
    }
    return at == text.size();
}

}  // namespace

bool LogFeed::reread(std::string text) {
    if (holds(text, text_)) {
        // The same text read whole: the added lines fold into it, the version stays.
        if (!text_.added->empty() || text_.readKept != std::string::npos) {
            text_.read = std::make_shared<const std::string>(std::move(text));
            text_.added = std::make_shared<const std::vector<std::string>>();
            text_.readKept = std::string::npos;
        }
        return false;
    }
    text_.read = std::make_shared<const std::string>(std::move(text));
    text_.added = std::make_shared<const std::vector<std::string>>();
    text_.readKept = std::string::npos;
    ++text_.version;
    return true;
}

void LogFeed::replaced(std::size_t fromEnd, std::size_t removed, std::string_view inserted) {
    const std::string_view read = text_.readPart();
    std::size_t size = read.size();
    for (const std::string& piece : *text_.added) {
        size += piece.size();
    }
    fromEnd = std::min(fromEnd, size);
    removed = std::min(removed, fromEnd);
    // The read text stays shared, cut where the change begins if it begins inside it; what
    // follows becomes one piece, changed.
    const std::size_t from = size - fromEnd;
    const std::size_t cut = std::min(from, read.size());
    std::string rest;
    rest.reserve(size - cut - removed + inserted.size());
    rest.append(read.substr(cut));
    for (const std::string& piece : *text_.added) {
        rest += piece;
    }
    rest.replace(from - cut, removed, inserted);
    text_.readKept = cut;
    text_.added = std::make_shared<const std::vector<std::string>>(1, std::move(rest));
    ++text_.version;
}

}  // namespace zanto::web
