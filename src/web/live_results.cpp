/*
 * Turns the timer's facts into what the server publishes. update() stores the newest facts and
 * posts bringUpToDate() to a server thread unless one is already asked for; that builds the
 * scoreboard snapshot and, when needed, the day's pages. The server also runs it before answering
 * the race pages. factsMutex_ is held just to swap or copy a pointer, so a long build under
 * buildMutex_ does not hold up the timer. start() fills the addresses that judgeLink() needs.
 */
#include "web/live_results.h"

#include <cstdio>

#include "platform/os/network_addresses.h"
#include "results/result_texts.h"

namespace zanto::web {

LiveResults::LiveResults(const GlyphTable& glyphs, const std::filesystem::path& archive,
                         WebOptions options, ServerLimits limits, LiveServer::LogSink log)
    : options_(std::move(options)),
      maker_(archive, options_.privateNames),
      server_(Site(glyphs), limits, std::move(log)) {
    // Whatever a page asks for, it gets what the latest facts make.
    server_.beforeEachAnswer([this] { bringUpToDate(); });
    if (options_.judge) {
        judge_ = std::make_unique<JudgeDesk>();
        // Without a token the desk is dropped: judge() gives null, and the server accepts no POST.
        if (judge_->renew()) {
            server_.setJudgeDesk(judge_.get());
        } else {
            std::fputs(
                "zanto: la pagina del giudice resta chiusa: il sistema non d\xC3\xA0 "
                "numeri casuali sicuri per il suo codice.\n",
                stderr);
            judge_.reset();
        }
    }
}

std::string LiveResults::judgeLink() const {
    if (!judge_ || addresses_.empty()) {
        return {};
    }
    // The address already ends in a slash. The token is read at each call, so a link made before a
    // later renew() stops working.
    return addresses_.front() + "giudice#t=" + judge_->token();
}

LiveResults::~LiveResults() {
    // Its threads use what follows the server here.
    server_.stop();
}

bool LiveResults::start(std::string& problem) {
    if (!server_.listen(options_.bindAddress, options_.port, problem)) {
        return false;
    }
    // Asked of the server, since with port 0 the system chooses one.
    const std::string port = std::to_string(server_.port());
    if (options_.bindAddress == "0.0.0.0") {
        for (const std::string& address : platform::networkAddresses()) {
            addresses_.push_back("http://" + address + ":" + port + "/");
        }
    } else {
        addresses_.push_back("http://" + options_.bindAddress + ":" + port + "/");
    }
    maker_.setAddresses(addresses_);
    return true;
}

void LiveResults::update(TimerFacts facts) {
    auto shared = std::make_shared<const TimerFacts>(std::move(facts));
    bool ask = false;
    {
        std::lock_guard<std::mutex> lock(factsMutex_);
        facts_ = std::move(shared);
        ++factsCount_;
        // Five updates before a build begins queue one build, which sees the fifth.
        ask = !asked_;
        asked_ = true;
    }
    // The open pages hear of it without asking.
    if (ask) {
        server_.post([this] { bringUpToDate(); });
    }
}

void LiveResults::bringUpToDate() {
    std::lock_guard<std::mutex> building(buildMutex_);
    std::shared_ptr<const TimerFacts> facts;
    std::uint64_t count = 0;
    {
        std::lock_guard<std::mutex> lock(factsMutex_);
        // Cleared under the lock that copies the facts: an update() after this queues its own
        // build, an earlier one is in the copy.
        asked_ = false;
        facts = facts_;
        count = factsCount_;
    }
    if (!facts) {
        return;
    }
    // A start list mended during the day names the runners from then on.
    if (maker_.refreshStartList()) {
        // Makes this build go on even with unchanged facts, and renews the day's pages below.
        ++startListGeneration_;
    } else if (count == builtCount_) {
        return;
    }
    builtCount_ = count;
    const std::string date = isoDate(facts->localTime);
    // The archive's races of the day are read before anyone asks for a page that shows
    // them, on another thread so that the scoreboard never waits for them; again only when
    // the day changes.
    if (date != archiveAskedFor_) {
        archiveAskedFor_ = date;
        server_.post([this, facts] { maker_.readArchiveFor(*facts); });
    }
    auto snapshot = std::make_shared<LiveSnapshot>(maker_.current(*facts));
    const bool same = shown_ && sameOnScoreboard(*snapshot, *shown_);
    // An unchanged scoreboard stays at 7, say, and wakes no stream; a difference makes 8, sent as
    // the change from 7.
    snapshot->version = shown_ ? shown_->version + (same ? 0 : 1) : 1;
    if (!day_ || facts->log.version != dayLogVersion_ || date != dayDate_ ||
        startListGeneration_ != dayStartList_) {
        dayLogVersion_ = facts->log.version;
        dayDate_ = date;
        dayStartList_ = startListGeneration_;
        const std::uint64_t version = day_ ? day_->version() + 1 : 1;
        // The function runs when a page first needs the day, and holds these facts until then.
        day_ = std::make_shared<DayPages>(
            version, [this, facts](bool withRankings) { return maker_.day(*facts, withRankings); });
    }
    shown_ = snapshot;
    server_.publish(std::move(snapshot), day_);
}

std::string addressLines(const std::vector<std::string>& addresses, std::uint16_t port,
                         std::string_view lineEnd) {
    std::string text;
    if (addresses.empty()) {
        return "Risultati in rete: nessuna rete trovata; su questo computer http://127.0.0.1:" +
               std::to_string(port) + "/" + std::string(lineEnd);
    }
    for (const std::string& address : addresses) {
        text += "Risultati in rete: " + address + std::string(lineEnd);
    }
    return text;
}

}  // namespace zanto::web
