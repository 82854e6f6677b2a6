/*
 * Guards the judge's way into the timer over the web: a PIN is exchanged for a token, and the
 * token lets orders in and the state out. Orders that pass the checks wait in a queue until
 * takeOrders collects them; the view travels the other way, from setView to state. One mutex
 * covers secrets, buckets, queue and view, and allowed and tokenMatches rely on their caller
 * holding it. While the secrets are empty nothing matches them.
 */
#include "web/judge_desk.h"

#include <algorithm>
#include <array>

#include "platform/os/random_bytes.h"
#include "results/markup.h"

namespace zanto::web {

namespace {

constexpr std::size_t tokenBytes = 20;
constexpr double burst = 5;
constexpr double perSecond = 2;
constexpr std::size_t addressesKept = 1024;

const char* const plainText = "text/plain; charset=utf-8";

JudgeDesk::Reply refused(int status, std::string body, std::string refusal) {
    return {status, plainText, std::move(body), std::move(refusal)};
}

std::string_view bearerOf(std::string_view authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.size() <= scheme.size()) {
        return {};
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char a = authorization[i];
        const char b = scheme[i];
        // 0x20 is the case bit of ASCII letters, so "bearer" and "BEARER" pass as well.
        if ((a | 0x20) != (b | 0x20)) {
            return {};
        }
    }
    std::string_view token = authorization.substr(scheme.size());
    while (!token.empty() && token.back() == ' ') {
        token.remove_suffix(1);
    }
    return token;
}

// The same length and the same bytes, looked at in a time that tells nothing of where they
// first differ.
bool sameSecret(std::string_view given, const std::string& secret) {
    // An empty secret matches nothing, not even an empty guess; otherwise a failed renew would
    // open the desk.
    if (secret.empty() || given.size() != secret.size()) {
        return false;
    }
    unsigned char differ = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) {
        differ |= static_cast<unsigned char>(given[i] ^ secret[i]);
    }
    return differ == 0;
}

bool isOrderText(std::string_view body) {
    return std::all_of(body.begin(), body.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '\t' || c == '\r' || c == '\n' ||
               c == ',';
    });
}

bool isPlainText(std::string_view contentType) {
    // "text/plain; charset=utf-8" is compared as "text/plain".
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    return type == "text/plain" || type == "Text/Plain" || type == "TEXT/PLAIN";
}

}  // namespace

bool JudgeDesk::renew() {
    std::array<unsigned char, tokenBytes + 4> bytes{};
    // Drawn before the lock, so requests do not wait for the random source.
    const bool made = platform::secureRandomBytes(bytes.data(), bytes.size());
    std::lock_guard<std::mutex> lock(mutex_);
    // The old secrets go first, so they stop working even when no new ones could be made.
    token_.clear();
    pin_.clear();
    wrongPins_ = 0;
    if (!made) {
        return false;
    }
    constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < tokenBytes; ++i) {
        // Each byte gives two digits, 0xAF as "af", so 20 bytes make a token of 40.
        token_ += hex[bytes[i] >> 4];
        token_ += hex[bytes[i] & 15];
    }
    // Six digits from 32 bits: the bias of the remainder is below one in four thousand.
    std::uint32_t number = 0;
    for (std::size_t i = tokenBytes; i < bytes.size(); ++i) {
        number = number << 8 | bytes[i];
    }
    std::string pin = std::to_string(number % 1'000'000);
    // 4271 becomes "004271": to_string gives no leading zeros, and the PIN is compared as text.
    pin_ = std::string(static_cast<std::size_t>(pinDigits) - pin.size(), '0') + pin;
    return true;
}

std::string JudgeDesk::token() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return token_;
}

std::string JudgeDesk::pin() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pin_;
}

bool JudgeDesk::isJudgePath(std::string_view path) {
    return path == "/giudice" || path == "/giudice/ordine" || path == "/giudice/accesso" ||
           path == "/giudice/stato";
}

bool JudgeDesk::allowed(const std::string& peer, Clock::time_point now) {
    // The sweep runs only when a new address meets a full table, so known ones are never turned
    // away for lack of space.
    if (buckets_.size() >= addressesKept && buckets_.find(peer) == buckets_.end()) {
        // Addresses quiet for a minute are forgotten: a full bucket is what they start with.
        std::erase_if(buckets_, [now](const auto& entry) {
            return now - entry.second.last > std::chrono::minutes(1);
        });
        if (buckets_.size() >= addressesKept) {
            return false;
        }
    }
    // try_emplace leaves an existing bucket as it is; only a new address starts with 5.
    auto [found, added] = buckets_.try_emplace(peer, Bucket{burst, now});
    Bucket& bucket = found->second;
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // Half a token and one second make 2.5, and 1.5 remain after this request. max keeps an
    // earlier now from taking tokens away, as the time is read before the lock is held.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, seconds) * perSecond);
    bucket.last = now;
    if (bucket.tokens < 1) {
        // The fraction is kept, so refused requests do not delay the next free one.
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

bool JudgeDesk::tokenMatches(std::string_view authorization) const {
    return sameSecret(bearerOf(authorization), token_);
}

JudgeDesk::Reply JudgeDesk::post(std::string_view path, std::string_view authorization,
                                 std::string_view contentType, std::string_view body,
                                 const std::string& peer, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Comes before the other checks so that each request costs a token of its address, wrong PINs
    // included.
    if (!allowed(peer, now)) {
        return refused(429, "Troppe richieste: riprovare tra qualche secondo.\n",
                       "troppe richieste");
    }
    if (body.size() > maxBodyBytes) {
        return refused(413, "L'ordine \xC3\xA8 troppo lungo.\n", "corpo troppo lungo");
    }
    if (path == "/giudice/accesso") {
        // Wrong PINs are counted over all addresses until renew sets the count back; once the
        // limit is reached the right PIN is refused too.
        if (pin_.empty() || wrongPins_ >= wrongPinsAllowed) {
            return refused(403, "PIN non pi\xC3\xB9 valido: chiedere un nuovo codice.\n",
                           "PIN bloccato");
        }
        std::string_view given = body;
        while (!given.empty() &&
               (given.back() == '\n' || given.back() == '\r' || given.back() == ' ')) {
            given.remove_suffix(1);
        }
        if (!sameSecret(given, pin_)) {
            ++wrongPins_;
            return refused(403, "PIN errato.\n", "PIN errato");
        }
        // The PIN stays valid, so another device can use it too.
        return {200, plainText, token_, {}};
    }
    if (path != "/giudice/ordine") {
        return refused(404, "Pagina inesistente.\n", "indirizzo sconosciuto");
    }
    if (bearerOf(authorization).empty()) {
        return refused(403, "Manca il codice del giudice.\n", "senza codice del giudice");
    }
    if (!tokenMatches(authorization)) {
        return refused(403, "Codice del giudice errato o scaduto.\n",
                       "codice del giudice errato o scaduto");
    }
    if (!isPlainText(contentType)) {
        return refused(415, "L'ordine va mandato come testo semplice.\n", "non testo semplice");
    }
    if (!isOrderText(body)) {
        return refused(400, "Solo numeri separati da spazi.\n", "ordine non di soli numeri");
    }
    if (orders_.size() >= waitingOrders) {
        return refused(503, "Il cronometro \xC3\xA8 occupato: riprovare.\n",
                       "troppi ordini in attesa");
    }
    orders_.emplace_back(body);
    // Raised after the order is queued and under the same lock, so takeOrders cannot lower it over
    // an order it has not taken.
    waiting_.store(true, std::memory_order_release);
    return {202, plainText, "Ricevuto.\n", {}};
}

JudgeDesk::Reply JudgeDesk::state(std::string_view authorization, const std::string& peer,
                                  Clock::time_point now) {
    std::shared_ptr<const JudgeView> view;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The right token costs nothing here, so a page may ask as often as it likes.
        if (bearerOf(authorization).empty() || !tokenMatches(authorization)) {
            // Reading is cheap, but a wrong token is a guess: guesses are counted as writes.
            if (!allowed(peer, now)) {
                return refused(429, "Troppe richieste.\n", "troppe richieste");
            }
            return refused(403, "Codice del giudice errato o scaduto.\n",
                           "codice del giudice errato o scaduto");
        }
        // Only the pointer is copied under the lock. The JSON is built after it, and this copy
        // keeps the view alive if setView replaces it meanwhile.
        view = view_;
    }
    return {200, "application/json; charset=utf-8", judgeViewJson(view ? *view : JudgeView{}), {}};
}

std::vector<std::string> JudgeDesk::takeOrders() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> taken(orders_.begin(), orders_.end());
    orders_.clear();
    waiting_.store(false, std::memory_order_release);
    return taken;
}

void JudgeDesk::setView(std::shared_ptr<const JudgeView> view) {
    std::lock_guard<std::mutex> lock(mutex_);
    view_ = std::move(view);
}

std::string judgeViewJson(const JudgeView& view) {
    std::string out = "{\"programma\":" + std::string(view.plan ? "true" : "false") +
                      ",\"gara\":" + std::to_string(view.race) +
                      ",\"titolo\":" + jsonString(view.title) +
                      ",\"perCorsia\":" + (view.byLane ? "true" : "false") + ",\"corridori\":[";
    for (std::size_t i = 0; i < view.runners.size(); ++i) {
        const JudgeView::Runner& runner = view.runners[i];
        // The comma goes before every element but the first, which also makes an empty list come
        // out as []. jsonString adds its own quotes, so none stand around it here.
        out += (i == 0 ? "{" : ",{") + std::string("\"corsia\":") + std::to_string(runner.lane) +
               ",\"pettorale\":" + std::to_string(runner.bib) +
               ",\"nome\":" + jsonString(runner.name) +
               ",\"arrivo\":" + std::to_string(runner.arrival) + "}";
    }
    out += "],\"ordine\":" + jsonString(view.order) + ",\"problemi\":[";
    for (std::size_t i = 0; i < view.problems.size(); ++i) {
        out += (i == 0 ? "" : ",") + jsonString(view.problems[i]);
    }
    return out + "]}\n";
}

}  // namespace zanto::web
