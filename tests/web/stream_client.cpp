// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include "stream_client.h"

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zanto::testing {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// The reads run on `thread` while the test asks from its own, so `received` and `closed` are
// touched under `mutex` once that thread runs; `piece` belongs to the chain of reads alone. `io`
// stands before `socket` because the socket is built on it and has to be destroyed first.
struct StreamClient::Impl {
    net::io_context io;
    tcp::socket socket{io};
    std::array<char, 4096> piece{};
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::string received;
    bool closed = false;
    std::thread thread;

    // Only one read is pending at a time: its handler queues the next, so `piece` is never filled
    // twice at once. An error, the end of the stream included, queues nothing more and lets
    // `io.run()` return.
    void read() {
        socket.async_read_some(net::buffer(piece),
                               [this](const boost::system::error_code& ec, std::size_t got) {
                                   std::lock_guard<std::mutex> lock(mutex);
                                   received.append(piece.data(), got);
                                   closed = closed || static_cast<bool>(ec);
                                   arrived.notify_all();
                                   if (!ec) {
                                       read();
                                   }
                               });
    }
};

StreamClient::StreamClient(std::uint16_t port, std::string_view path, std::string_view extraHeaders)
    : impl_(std::make_unique<Impl>()) {
    boost::system::error_code ec;
    impl_->socket.connect(tcp::endpoint(net::ip::make_address_v4("127.0.0.1"), port), ec);
    if (ec) {
        impl_->closed = true;
        return;
    }
    // The last "\r\n" is the blank line that ends the request, so each of `extraHeaders` must
    // bring its own line end.
    const std::string request = "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                std::string(extraHeaders) + "\r\n";
    net::write(impl_->socket, net::buffer(request), ec);
    // The first read is queued before the thread starts: with no work waiting, `run()` would
    // return at once.
    impl_->read();
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

StreamClient::~StreamClient() {
    // Closing on the io thread keeps the socket to one thread; the pending read then fails,
    // `run()` ends and the join returns. After a failed connection there is no thread to join.
    net::post(impl_->io, [this] {
        boost::system::error_code ignored;
        impl_->socket.close(ignored);
    });
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

std::string StreamClient::received() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

std::size_t StreamClient::waitFor(std::string_view part, std::size_t from,
                                  std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    std::size_t found = std::string::npos;
    // The search comes before the look at `closed`, so a part that came just before the end is
    // still found. With "abcdef" received, "cd" is found at 2 and the answer is 4, ready to be the
    // next `from`.
    impl_->arrived.wait_for(lock, limit, [&] {
        if (impl_->received.size() > from) {
            found = impl_->received.find(part, from);
        }
        return found != std::string::npos || impl_->closed;
    });
    return found == std::string::npos ? found : found + part.size();
}

bool StreamClient::closed() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->closed;
}

}  // namespace zanto::testing
