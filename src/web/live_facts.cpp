#include "web/live_facts.h"

namespace zanto::web {

std::string LogText::whole() const {
    std::size_t size = read ? read->size() : 0;
    if (added) {
        for (const std::string& line : *added) {
            size += line.size();
        }
    }
    std::string out;
    out.reserve(size);
    if (read) {
        out = *read;
    }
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
    if (text.substr(0, log.read->size()) != *log.read) {
        return false;
    }
    std::size_t at = log.read->size();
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
        if (!text_.added->empty()) {
            text_.read = std::make_shared<const std::string>(std::move(text));
            text_.added = std::make_shared<const std::vector<std::string>>();
        }
        return false;
    }
    text_.read = std::make_shared<const std::string>(std::move(text));
    text_.added = std::make_shared<const std::vector<std::string>>();
    ++text_.version;
    return true;
}

}  // namespace zanto::web
