// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include "idle_holders.h"

#include <array>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <vector>

namespace zanto::testing {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// One thread runs all the handlers, so the sockets need no lock; what crosses threads is
// `stopping` and the owner's two counters, which are atomic. Each connection circles between
// open() and wait() until `stopping` is set.
struct IdleHolders::Impl {
    struct Held {
        explicit Held(net::io_context& io) : socket(io) {}
        tcp::socket socket;
        std::array<char, 256> piece{};
    };

    Impl(IdleHolders& owner, std::string address, std::uint16_t port)
        : owner(owner),
          local(net::ip::make_address_v4(address), 0),
          server(net::ip::make_address_v4("127.0.0.1"), port) {}

    // Closes the previous connection's socket first, because a socket that is still open can't be
    // opened again. The local port is 0, so the system picks one at each bind.
    void open(Held& held) {
        if (stopping) {
            return;
        }
        boost::system::error_code ec;
        held.socket.close(ec);
        held.socket.open(tcp::v4(), ec);
        held.socket.bind(local, ec);
        held.socket.async_connect(server, [this, &held](const boost::system::error_code& made) {
            if (stopping) {
                return;
            }
            if (made) {
                open(held);
                return;
            }
            ++owner.connected_;
            wait(held);
        });
    }
    // Bytes that arrive are dropped and the next read starts; an error, which includes the
    // server's orderly close, counts as closed.
    void wait(Held& held) {
        held.socket.async_read_some(
            net::buffer(held.piece),
            [this, &held](const boost::system::error_code& read, std::size_t) {
                if (stopping) {
                    return;
                }
                if (read) {
                    ++owner.closed_;
                    open(held);
                    return;
                }
                wait(held);
            });
    }

    IdleHolders& owner;
    tcp::endpoint local;
    tcp::endpoint server;
    // Declared before `held`, so that the sockets are destroyed before the context they belong to.
    net::io_context io;
    net::executor_work_guard<net::io_context::executor_type> work = net::make_work_guard(io);
    std::vector<std::unique_ptr<Held>> held;
    std::atomic<bool> stopping{false};
};

IdleHolders::IdleHolders(std::string clientAddress, std::uint16_t port, int count)
    : impl_(std::make_unique<Impl>(*this, std::move(clientAddress), port)) {
    for (int i = 0; i < count; ++i) {
        impl_->held.push_back(std::make_unique<Impl::Held>(impl_->io));
    }
    // Runs after the last push_back: the posted handlers keep references to the vector's elements,
    // which growth would move.
    for (auto& one : impl_->held) {
        net::post(impl_->io, [this, &one] { impl_->open(*one); });
    }
    thread_ = std::thread([this] { impl_->io.run(); });
}

IdleHolders::~IdleHolders() {
    // Set first, so that a handler still running starts nothing new; the join must end before
    // `impl_` is destroyed.
    impl_->stopping = true;
    impl_->work.reset();
    impl_->io.stop();
    thread_.join();
}

}  // namespace zanto::testing
