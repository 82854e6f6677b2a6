// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include "web/gzip.h"
#include "web/judge_page.h"
#include "web/live_server.h"
#include "web/log_queue.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace zanto::web {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr const char* securityPolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
    "img-src data:; connect-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

// What a client sent, fit for one line of a log: printable ASCII only, cut short.
std::string printable(std::string_view text, std::size_t limit = 80) {
    std::string out;
    for (const char c : text.substr(0, limit)) {
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    if (text.size() > limit) {
        out += "...";
    }
    return out;
}

}  // namespace

namespace {
class Session;
}  // namespace

struct LiveServer::Impl {
    Impl(Site s, ServerLimits l, LogSink sink)
        : site(std::move(s)),
          limits(l),
          logQueue(sink ? std::move(sink) : LogSink(writeToStandardError), l.logQueueLines),
          acceptor(net::make_strand(io)) {
        for (const char* path : {"/", "/gare", "/classifica"}) {
            pages[path];
        }
    }

    static void writeToStandardError(const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }

    // Never waits: the line goes to the log's own writer.
    void log(const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        const auto now = std::chrono::steady_clock::now();
        if (now - logSecond >= std::chrono::seconds(1)) {
            if (logSilenced > 0) {
                logQueue.push("zanto: rete: altre " + std::to_string(logSilenced) +
                              " righe taciute");
            }
            logSecond = now;
            logLines = 0;
            logSilenced = 0;
        }
        if (logLines >= limits.logLinesPerSecond) {
            ++logSilenced;
            return;
        }
        ++logLines;
        logQueue.push(line);
    }

    // What a stream sends for one version besides the whole race under way (made for each
    // page that needs it, with the clock of then): what changed from the version before.
    struct Events {
        std::uint64_t version = 0;
        // What changed from the version before, as made then; null for the first version.
        std::shared_ptr<const std::string> change;
    };
    struct Latest {
        std::shared_ptr<const LiveSnapshot> snapshot = std::make_shared<const LiveSnapshot>();
        std::shared_ptr<DayPages> day;
        std::shared_ptr<const Events> events;
    };
    Latest now() {
        std::lock_guard<std::mutex> lock(snapshotMutex);
        return latest;
    }
    std::shared_ptr<const LiveSnapshot> snapshot() { return now().snapshot; }

    // One page of one version, as it was made, and compressed.
    struct CachedPage {
        std::mutex mutex;
        bool made = false;
        std::uint64_t version = 0;
        Answer plain;
        std::string gzipBody;
    };
    Answer cachedAnswer(std::string_view path, bool gzip);
    // The snapshot with the day's races when the path shows them.
    LiveSnapshot pageSnapshot(const Latest& from, std::string_view path);
    void wakeStreams();
    // An event's lines up to its data.
    std::string eventHead(std::uint64_t version) const {
        return "id: " + boot + "." + std::to_string(version) + "\nevent: ora\ndata: ";
    }

    void accept();
    // Whether a new connection from `address` may open, after an idle one has been closed to
    // make room where that was needed.
    bool admit(const std::string& address);
    void enrol(Session* session, std::weak_ptr<Session> handle, const std::string& address);
    void leave(Session* session);
    // The connection now carries a stream: it hears of every change.
    void listenToChanges(Session* session);

    const Site site;
    const ServerLimits limits;
    LogQueue logQueue;
    std::mutex logMutex;
    std::chrono::steady_clock::time_point logSecond{};
    int logLines = 0;
    int logSilenced = 0;
    std::mutex snapshotMutex;
    Latest latest;
    // Tells one start of the program from the next in versions and event ids.
    const std::string boot = [] {
        char text[16];
        std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(std::random_device()()));
        return std::string(text);
    }();
    std::map<std::string, CachedPage, std::less<>> pages;
    std::function<void()> beforeAnswer;
    // With --giudice: the judge's routes; null otherwise, and nothing writes.
    JudgeDesk* judge = nullptr;
    // Every open connection with its client's address, for the limits.
    struct Enrolled {
        std::weak_ptr<Session> session;
        std::string address;
        bool streaming = false;
    };
    std::mutex sessionsMutex;
    std::map<Session*, Enrolled> sessions;
    std::atomic<std::size_t> open{0};
    std::vector<std::thread> threads;
    // After everything the connections use, so that it ends first: the connections it still
    // holds end while the rest lives.
    net::io_context io;
    tcp::acceptor acceptor;
};

namespace {

// One connection: its buffer, its parser and its deadline. A client that is slow, sends too
// much or sends nonsense loses its own connection and nothing else.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket&& socket, LiveServer::Impl& server)
        : stream_(std::move(socket)), buffer_(server.limits.headerBytes), server_(server) {
        ++server_.open;
        beast::error_code ignored;
        const auto endpoint = stream_.socket().remote_endpoint(ignored);
        peer_ = ignored ? std::string("?") : endpoint.address().to_string();
    }
    ~Session() {
        server_.leave(this);
        --server_.open;
    }

    void start() {
        server_.enrol(this, weak_from_this(), peer_);
        net::dispatch(stream_.get_executor(),
                      beast::bind_front_handler(&Session::read, shared_from_this()));
    }

    // Waiting for a request of which nothing has come yet: such a connection is the first
    // to go when the limits need room.
    bool idle() const { return idle_; }
    std::chrono::steady_clock::time_point idleSince() const {
        return std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(idleSince_.load()));
    }
    // Closes the connection, on its own strand, when it is still idle; true then. Once chosen
    // it is no longer idle, so that it makes room for one connection only.
    bool reap() {
        if (!idle_.exchange(false)) {
            return false;
        }
        net::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
        return true;
    }
    const std::string& peer() const { return peer_; }

  private:
    void read() {
        if (buffer_.size() > 0) {
            readHeader();  // the next request has come with the last one
            return;
        }
        idleSince_ = std::chrono::steady_clock::now().time_since_epoch().count();
        idle_ = true;
        stream_.expires_after(server_.limits.readTimeout);
        stream_.async_read_some(
            buffer_.prepare(server_.limits.headerBytes),
            beast::bind_front_handler(&Session::onFirstBytes, shared_from_this()));
    }

    void onFirstBytes(beast::error_code ec, std::size_t got) {
        idle_ = false;
        if (ec) {
            // Closed, cut off to make room, or silent for the whole read timeout.
            close();
            return;
        }
        buffer_.commit(got);
        readHeader();
    }

    void readHeader() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits.headerBytes));
        stream_.expires_after(server_.limits.readTimeout);
        // The header only: what a request may not have (another method, a body) is answered
        // before any of it is read.
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::onRead, shared_from_this()));
    }

    void onRead(beast::error_code ec, std::size_t) {
        if (ec == http::error::end_of_stream || ec == net::error::eof ||
            ec == net::error::connection_reset || ec == net::error::operation_aborted) {
            close();
            return;
        }
        if (ec == beast::error::timeout) {
            // Nothing can be answered to a request that never arrived whole.
            if (parser_->got_some()) {
                server_.log("zanto: rete: " + peer_ + " troppo lento, collegamento chiuso");
            }
            return;
        }
        if (ec) {
            const int status =
                ec == http::error::header_limit || ec == http::error::buffer_overflow ? 431 : 400;
            server_.log("zanto: rete: " + std::to_string(status) + " a " + peer_ +
                        " (richiesta non valida: " + printable(ec.message()) + ")");
            answerError(status);
            return;
        }
        const auto& request = parser_->get();
        const std::string_view method(request.method_string().data(),
                                      request.method_string().size());
        const std::string_view target(request.target().data(), request.target().size());
        keepAlive_ = request.keep_alive();
        const std::string what =
            " a " + peer_ + " (" + printable(method, 16) + " " + printable(target) + ")";
        const std::string_view askedPath = target.substr(0, target.find('?'));
        if (server_.judge != nullptr && JudgeDesk::isJudgePath(askedPath) &&
            target.size() <= server_.limits.targetBytes) {
            answerJudge(method, askedPath, what, request.version());
            return;
        }
        if (method != "GET" && method != "HEAD") {
            server_.log("zanto: rete: 405" + what);
            keepAlive_ = false;  // its body, if any, is never read
            respond(server_.site.answer(method, target, *server_.snapshot(),
                                        std::chrono::steady_clock::now()),
                    false, request.version());
            return;
        }
        if (target.size() > server_.limits.targetBytes) {
            server_.log("zanto: rete: 414 a " + peer_ + " (indirizzo di " +
                        std::to_string(target.size()) + " byte)");
            answerError(414);
            return;
        }
        if (!parser_->is_done()) {
            server_.log("zanto: rete: 413" + what + " con un corpo");
            answerError(413);
            return;
        }
        const std::string_view path = target.substr(0, target.find('?'));
        if (server_.beforeAnswer) {
            server_.beforeAnswer();
        }
        if (path == streamPath && method == "GET") {
            startStream(headerText(request, "Last-Event-ID"));
            return;
        }
        Answer answer;
        if (isCachedPage(path)) {
            answer =
                server_.cachedAnswer(path, acceptsGzip(headerText(request, "Accept-Encoding")));
            const std::string asked = headerText(request, http::field::if_none_match);
            if (!asked.empty() && asked.find(answer.etag) != std::string::npos) {
                answer = Answer{304, answer.contentType, {}, false, answer.etag, false};
            }
        } else {
            const auto latest = server_.now();
            answer = server_.site.answer(method, target, server_.pageSnapshot(latest, path),
                                         std::chrono::steady_clock::now());
        }
        if (answer.status != 200 && answer.status != 304) {
            server_.log("zanto: rete: " + std::to_string(answer.status) + what);
        }
        respond(answer, method == "HEAD", request.version());
    }

    // The judge's routes: the page, its state and its two writes. A write's body is read here,
    // at most JudgeDesk::maxBodyBytes of it; the desk says who may write.
    void answerJudge(std::string_view method, std::string_view path, const std::string& what,
                     unsigned version) {
        const auto& request = parser_->get();
        const std::string authorization = headerText(request, http::field::authorization);
        if (method == "GET" && path == "/giudice") {
            respond(Answer{200, "text/html; charset=utf-8", judgePage(), true}, false, version);
            return;
        }
        if (method == "GET" && path == "/giudice/stato") {
            judged(server_.judge->state(authorization, peer_), what, version);
            return;
        }
        if (method != "POST" || path == "/giudice/stato" || path == "/giudice") {
            server_.log("zanto: rete: 405" + what);
            keepAlive_ = false;
            respond(Answer{405, "text/plain; charset=utf-8",
                           "Solo GET e HEAD, e POST per "
                           "l'ordine del giudice.\n",
                           false},
                    false, version);
            return;
        }
        bodyParser_.emplace(std::move(*parser_));
        bodyParser_->body_limit(JudgeDesk::maxBodyBytes);
        http::async_read(stream_, buffer_, *bodyParser_,
                         [self = shared_from_this(), what, version, target = std::string(path)](
                             beast::error_code ec, std::size_t) {
                             self->onJudgeBody(ec, target, what, version);
                         });
    }

    void onJudgeBody(beast::error_code ec, const std::string& path, const std::string& what,
                     unsigned version) {
        if (ec == http::error::body_limit) {
            server_.log("zanto: rete: 413" + what + " (corpo oltre " +
                        std::to_string(JudgeDesk::maxBodyBytes) + " byte)");
            answerError(413);
            return;
        }
        if (ec) {
            close();
            return;
        }
        const auto& request = bodyParser_->get();
        keepAlive_ = request.keep_alive();
        judged(server_.judge->post(path, headerText(request, http::field::authorization),
                                   headerText(request, http::field::content_type), request.body(),
                                   peer_),
               what, version);
    }

    void judged(const JudgeDesk::Reply& reply, const std::string& what, unsigned version) {
        if (!reply.refusal.empty()) {
            // The line names the route and the reason, never what the client sent as a code.
            server_.log("zanto: rete: " + std::to_string(reply.status) + what + ": " +
                        reply.refusal);
        }
        respond(Answer{reply.status, reply.contentType, reply.body, true}, false, version);
    }

    template <class Body, class Field>
    static std::string headerText(const http::request<Body>& request, Field field) {
        const auto found = request.find(field);
        return found == request.end() ? std::string()
                                      : std::string(found->value().data(), found->value().size());
    }

  public:
    // Sends what the page does not have yet, unless a write is under way (its end looks
    // again). On the connection's strand.
    void sendChanges() {
        if (writing_ || !stream_.socket().is_open()) {
            return;
        }
        const auto latest = server_.now();
        const auto& events = latest.events;
        if (!events || (sentVersion_ && events->version == *sentVersion_)) {
            return;
        }
        // What changed is sent as it was made, to every page at once; a page that comes late
        // to it (a connection made again) gets the whole race with the clock of now instead.
        const auto now = std::chrono::steady_clock::now();
        const bool next = sentVersion_ && events->version == *sentVersion_ + 1 && events->change &&
                          now - latest.snapshot->madeAt < std::chrono::milliseconds(500);
        sentVersion_ = events->version;
        writeStream(next ? events->change
                         : std::make_shared<const std::string>(server_.eventHead(events->version) +
                                                               currentJson(*latest.snapshot, now) +
                                                               "\n\n"));
    }
    void wake() {
        net::post(stream_.get_executor(), [self = shared_from_this()] { self->sendChanges(); });
    }

  private:
    // The scoreboard's stream: the header once, then each change as an event, and a message
    // to keep the connection alive when nothing changes for a while.
    void startStream(const std::string& lastEventId) {
        keepAlive_ = false;
        // A page that comes back with the id of this start's latest version has it all.
        const std::string prefix = server_.boot + ".";
        if (lastEventId.rfind(prefix, 0) == 0) {
            sentVersion_ = std::strtoull(lastEventId.c_str() + prefix.size(), nullptr, 10);
        }
        keepAliveTimer_.emplace(stream_.get_executor());
        server_.listenToChanges(this);
        writeStream(std::make_shared<const std::string>(
            "HTTP/1.1 200 OK\r\nServer: zanto\r\nContent-Type: text/event-stream; charset=utf-8"
            "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
            "Connection: close\r\n\r\nretry: 2000\n\n"));
        armKeepAlive();
    }

    void writeStream(std::shared_ptr<const std::string> text) {
        writing_ = true;
        stream_.expires_after(server_.limits.writeTimeout);
        net::async_write(stream_, net::buffer(*text),
                         [self = shared_from_this(), text](beast::error_code ec, std::size_t) {
                             self->writing_ = false;
                             if (ec) {
                                 self->endStream(ec);
                                 return;
                             }
                             self->sendChanges();
                         });
    }

    void armKeepAlive() {
        keepAliveTimer_->expires_after(server_.limits.streamKeepAlive);
        keepAliveTimer_->async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || !self->stream_.socket().is_open()) {
                return;
            }
            if (!self->writing_) {
                self->writeStream(std::make_shared<const std::string>("event: vivo\ndata:\n\n"));
            }
            self->armKeepAlive();
        });
    }

    void endStream(beast::error_code ec) {
        if (ec == beast::error::timeout) {
            server_.log("zanto: rete: " + peer_ + " non legge la diretta, collegamento chiuso");
        }
        close();
    }

    // An answer after which the connection ends: what is left of the request is never read.
    void answerError(int status) {
        keepAlive_ = false;
        std::string text = status == 431   ? "Intestazioni troppo lunghe.\n"
                           : status == 414 ? "Indirizzo troppo lungo.\n"
                           : status == 413 ? "Le richieste non hanno corpo.\n"
                                           : "Richiesta non valida.\n";
        respond(Answer{status, "text/plain; charset=utf-8", std::move(text), false}, false, 11);
    }

    void respond(const Answer& answer, bool headOnly, unsigned version) {
        response_ = {};
        response_.version(version);
        response_.result(static_cast<http::status>(answer.status));
        response_.set(http::field::server, "zanto");
        response_.set(http::field::content_type, answer.contentType);
        response_.set(http::field::cache_control, answer.live ? "no-store" : "no-cache");
        if (!answer.etag.empty()) {
            response_.set(http::field::etag, answer.etag);
            response_.set(http::field::vary, "Accept-Encoding");
        }
        if (answer.gzip) {
            response_.set(http::field::content_encoding, "gzip");
        }
        response_.set("X-Content-Type-Options", "nosniff");
        response_.set("Referrer-Policy", "no-referrer");
        response_.set("Content-Security-Policy", securityPolicy);
        if (answer.status == 405) {
            response_.set(http::field::allow, "GET, HEAD");
        }
        response_.keep_alive(keepAlive_);
        if (answer.status == 304) {
            // No body, and no length that would announce one.
        } else if (headOnly) {
            response_.content_length(answer.body.size());
        } else {
            response_.body() = answer.body;
            response_.prepare_payload();
        }
        stream_.expires_after(server_.limits.writeTimeout);
        http::async_write(stream_, response_,
                          beast::bind_front_handler(&Session::onWrite, shared_from_this()));
    }

    void onWrite(beast::error_code ec, std::size_t) {
        if (ec) {
            if (ec == beast::error::timeout) {
                server_.log("zanto: rete: " + peer_ +
                            " non legge la risposta, collegamento chiuso");
            }
            return;
        }
        if (!keepAlive_) {
            close();
            return;
        }
        read();
    }

    void close() {
        if (keepAliveTimer_) {
            keepAliveTimer_->cancel();
        }
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    LiveServer::Impl& server_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    std::optional<http::request_parser<http::string_body>> bodyParser_;
    http::response<http::string_body> response_;
    bool keepAlive_ = false;
    std::string peer_;
    std::atomic<bool> idle_{false};
    std::atomic<std::chrono::steady_clock::rep> idleSince_{0};
    // The stream: the version the page has, and whether a write is under way.
    std::optional<std::uint64_t> sentVersion_;
    bool writing_ = false;
    std::optional<net::steady_timer> keepAliveTimer_;
};

}  // namespace

void LiveServer::Impl::enrol(Session* session, std::weak_ptr<Session> handle,
                             const std::string& address) {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    sessions[session] = Enrolled{std::move(handle), address};
}

void LiveServer::Impl::leave(Session* session) {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    sessions.erase(session);
}

bool LiveServer::Impl::admit(const std::string& address) {
    // Held past the lock: a connection that ends in our hands takes the lock to leave.
    std::vector<std::shared_ptr<Session>> looked;
    std::shared_ptr<Session> victim;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        std::map<std::string, std::size_t> perAddress;
        for (const auto& [session, enrolled] : sessions) {
            ++perAddress[enrolled.address];
        }
        const bool addressFull = perAddress[address] >= limits.connectionsPerAddress;
        if (!addressFull && sessions.size() < limits.connections) {
            return true;
        }
        // From this address when it is the one that is full, otherwise from the fullest one.
        const auto better = [&](const Enrolled& a, Session& as, const Enrolled& b, Session& bs) {
            const std::size_t na = perAddress[a.address];
            const std::size_t nb = perAddress[b.address];
            return na != nb ? na > nb : as.idleSince() < bs.idleSince();
        };
        const Enrolled* chosen = nullptr;
        for (const auto& [session, enrolled] : sessions) {
            if (addressFull && enrolled.address != address) {
                continue;
            }
            std::shared_ptr<Session> held = enrolled.session.lock();
            if (!held || !held->idle()) {
                looked.push_back(std::move(held));
                continue;
            }
            if (chosen == nullptr || better(enrolled, *held, *chosen, *victim)) {
                chosen = &enrolled;
                victim = held;
            }
            looked.push_back(std::move(held));
        }
        if (chosen == nullptr) {
            return false;
        }
    }
    if (victim->reap()) {
        log("zanto: rete: un collegamento inattivo di " + victim->peer() + " chiuso per far posto");
    }
    return true;
}

void LiveServer::Impl::accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (!ec) {
            beast::error_code unknown;
            const auto endpoint = socket.remote_endpoint(unknown);
            const std::string address = unknown ? "?" : endpoint.address().to_string();
            if (!admit(address)) {
                log("zanto: rete: troppi collegamenti aperti da " + address +
                    " o in tutto, uno rifiutato");
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<Session>(std::move(socket), *this)->start();
            }
        }
        accept();
    });
}

void LiveServer::Impl::listenToChanges(Session* session) {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    if (const auto found = sessions.find(session); found != sessions.end()) {
        found->second.streaming = true;
    }
}

void LiveServer::Impl::wakeStreams() {
    std::vector<std::shared_ptr<Session>> streams;
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        for (const auto& [session, enrolled] : sessions) {
            if (enrolled.streaming) {
                if (auto held = enrolled.session.lock()) {
                    streams.push_back(std::move(held));
                }
            }
        }
    }
    for (const auto& stream : streams) {
        stream->wake();
    }
}

LiveSnapshot LiveServer::Impl::pageSnapshot(const Latest& from, std::string_view path) {
    if (!from.day || !(isDayPage(path) || path == "/dati.json")) {
        return *from.snapshot;
    }
    return from.day->filled(*from.snapshot, path == "/classifica");
}

Answer LiveServer::Impl::cachedAnswer(std::string_view path, bool gzip) {
    const Latest from = now();
    const std::uint64_t version =
        isDayPage(path) && from.day ? from.day->version() : from.snapshot->version;
    CachedPage& page = pages.find(path)->second;
    std::lock_guard<std::mutex> lock(page.mutex);
    if (!page.made || page.version != version) {
        page.plain = site.answer("GET", path, pageSnapshot(from, path), from.snapshot->madeAt);
        page.plain.live = false;
        page.plain.etag = "\"" + boot + (isDayPage(path) && from.day ? "-g" : "-t") +
                          std::to_string(version) + "\"";
        page.gzipBody = gzipped(page.plain.body);
        page.version = version;
        page.made = true;
    }
    Answer answer = page.plain;
    if (gzip && !page.gzipBody.empty()) {
        answer.body = page.gzipBody;
        answer.gzip = true;
        // Another representation of the same version: a validator of its own.
        answer.etag.insert(answer.etag.size() - 1, "z");
    }
    return answer;
}

LiveSnapshot DayPages::filled(LiveSnapshot current, bool withRankings) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!made_ || (withRankings && !withRankings_)) {
        made_ = make_(withRankings);
        withRankings_ = withRankings;
    }
    current.races = made_->races;
    current.rankingsHtml = made_->rankingsHtml;
    return current;
}

LiveServer::LiveServer(Site site, ServerLimits limits, LogSink log)
    : impl_(std::make_unique<Impl>(std::move(site), limits, std::move(log))) {}

LiveServer::~LiveServer() {
    stop();
}

bool LiveServer::listen(const std::string& address, std::uint16_t port, std::string& problem) {
    beast::error_code ec;
    const auto ip = net::ip::make_address_v4(address, ec);
    if (ec) {
        problem = "indirizzo non valido: " + address;
        return false;
    }
    const tcp::endpoint endpoint(ip, port);
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
#ifndef _WIN32
    // On Windows this would let another program take the port from under the timer.
    if (!ec) {
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    }
#endif
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        problem = ec.message();
        beast::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    impl_->accept();
    for (int i = 0; i < std::max(1, impl_->limits.threads); ++i) {
        impl_->threads.emplace_back([this] { impl_->io.run(); });
    }
    return true;
}

std::uint16_t LiveServer::port() const {
    beast::error_code ec;
    const auto endpoint = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void LiveServer::publish(std::shared_ptr<const LiveSnapshot> snapshot,
                         std::shared_ptr<DayPages> day) {
    Impl::Latest old;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(impl_->snapshotMutex);
        Impl::Latest& latest = impl_->latest;
        changed = !latest.events || latest.events->version != snapshot->version;
        if (changed) {
            // Made once here for every open page.
            auto events = std::make_shared<Impl::Events>();
            events->version = snapshot->version;
            if (latest.events && latest.events->version + 1 == snapshot->version) {
                events->change = std::make_shared<const std::string>(
                    impl_->eventHead(snapshot->version) +
                    currentChange(*snapshot, *latest.snapshot, snapshot->madeAt) + "\n\n");
            }
            latest.events = std::move(events);
        }
        old =
            std::exchange(latest, Impl::Latest{std::move(snapshot), std::move(day), latest.events});
    }
    if (changed) {
        impl_->wakeStreams();
    }
    // The old one, if no request holds it, is freed here, outside the lock.
}

void LiveServer::post(std::function<void()> work) {
    net::post(impl_->io, std::move(work));
}

void LiveServer::setJudgeDesk(JudgeDesk* desk) {
    impl_->judge = desk;
}

void LiveServer::beforeEachAnswer(std::function<void()> work) {
    impl_->beforeAnswer = std::move(work);
}

std::shared_ptr<const LiveSnapshot> LiveServer::latest() const {
    return impl_->snapshot();
}

void LiveServer::stop() {
    if (!impl_) {
        return;
    }
    impl_->io.stop();
    for (std::thread& thread : impl_->threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    impl_->threads.clear();
    // No thread runs any more: nothing else touches the acceptor.
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
}

std::size_t LiveServer::openConnections() const {
    return impl_->open.load();
}

std::size_t LiveServer::droppedLogLines() const {
    return impl_->logQueue.dropped();
}

}  // namespace zanto::web
