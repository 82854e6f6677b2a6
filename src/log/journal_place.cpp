#include "log/journal_place.h"

#include <cstdio>

#include "log/file_error_text.h"
#include "platform/windows1252.h"

namespace zanto {

namespace {

// For standard error, which takes UTF-8.
std::string words(FileError error) {
    return platform::utf8From1252(fileErrorText(error));
}

// The log of one journal left behind, unless it reached the archive before its run ended.
std::optional<std::string> leftIn(const Journal& journal, const std::filesystem::path& archive) {
    if (journal.path().empty()) {
        return std::nullopt;
    }
    const std::optional<Journal::Contents> left = journal.read();
    if (!left || left->log.empty() ||
        (left->savingAt &&
         settleAppend(archive, *left->savingAt, left->log + "\r\n") == AppendOutcome::Whole)) {
        return std::nullopt;
    }
    return left->log;
}

}  // namespace

JournalPlace::JournalPlace(std::filesystem::path beside, std::filesystem::path fallback)
    : beside_(std::move(beside)), fallback_(std::move(fallback)) {}

void JournalPlace::follow(std::string log) {
    if (!closed_ && (log != written_ || !exists_)) {
        write(std::move(log));
    }
}

void JournalPlace::add(const std::string& added, const std::function<std::string()>& wholeLog) {
    if (closed_) {
        return;
    }
    if (exists_ && current().add(added).ok) {
        written_ += added;
        return;
    }
    if (reported_ == Place::Nowhere) {
        return;  // a stop stays cheap: the once-a-second retry writes the whole log
    }
    // A record that did not go in whole would hide every later one: the whole log goes again.
    write(wholeLog());
}

void JournalPlace::markSaving(std::uint64_t size) {
    if (exists_) {
        current().markSaving(size);
    }
}

void JournalPlace::close() {
    removeAll();
    closed_ = true;
}

void JournalPlace::removeAll() {
    beside_.remove();
    if (!fallback_.path().empty()) {
        fallback_.remove();
    }
    exists_ = false;
}

void JournalPlace::write(std::string log) {
    if (closed_) {
        return;
    }
    const FileResult beside = beside_.write(log);
    FileResult fallback = FileResult::failed(FileError::Missing);
    if (beside.ok) {
        inFallback_ = false;
    } else if (!fallback_.path().empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(fallback_.path().parent_path(), ignored);
        fallback = fallback_.write(log);
        inFallback_ = fallback.ok;
    }
    exists_ = beside.ok || fallback.ok;
    if (exists_ && !fallback_.path().empty()) {
        // One copy only, so that the next start finds the log once.
        (inFallback_ ? beside_ : fallback_).remove();
    }
    report(beside, fallback);
    written_ = std::move(log);
}

void JournalPlace::report(const FileResult& beside, const FileResult& fallback) {
    const Place place = !exists_ ? Place::Nowhere : inFallback_ ? Place::Fallback : Place::Beside;
    if (place == reported_) {
        return;
    }
    const bool first = reported_ == Place::Unknown;
    reported_ = place;
    switch (place) {
        case Place::Nowhere:
            std::fprintf(stderr,
                         "zanto: IL LOG NON \xC3\x88 PROTETTO: la sua copia di sicurezza non si "
                         "pu\xC3\xB2 scrivere accanto all'archivio (%s) n\xC3\xA9 in %s (%s); si "
                         "riprova ogni secondo.\n",
                         words(beside.error).c_str(), platform::pathText(fallback_.path()).c_str(),
                         words(fallback.error).c_str());
            break;
        case Place::Fallback:
            std::fprintf(stderr,
                         "zanto: la copia di sicurezza del log non si pu\xC3\xB2 scrivere accanto "
                         "all'archivio (%s): \xC3\xA8 tenuta in %s.\n",
                         words(beside.error).c_str(), platform::pathText(fallback_.path()).c_str());
            break;
        case Place::Beside:
            if (!first) {
                std::fprintf(stderr,
                             "zanto: la copia di sicurezza del log \xC3\xA8 di nuovo in %s.\n",
                             platform::pathText(beside_.path()).c_str());
            }
            break;
        case Place::Unknown:
            break;
    }
}

std::optional<std::string> JournalPlace::leftBehind(const std::filesystem::path& archive) const {
    const std::optional<std::string> beside = leftIn(beside_, archive);
    const std::optional<std::string> fallback = leftIn(fallback_, archive);
    if (beside && fallback) {
        // Only when one of them could not be removed: the longer holds the other when it grew
        // from it; otherwise both are kept, one after the other.
        if (beside->starts_with(*fallback)) {
            return beside;
        }
        if (fallback->starts_with(*beside)) {
            return fallback;
        }
        return *fallback + *beside;
    }
    return beside ? beside : fallback;
}

}  // namespace zanto
