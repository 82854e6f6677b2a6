// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include "http_exchange.h"

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <cstdlib>

namespace zanto::testing {

namespace net = boost::asio;
using tcp = net::ip::tcp;

HttpReply sendAndRead(std::uint16_t port, std::string_view request,
                      std::chrono::milliseconds limit) {
    return sendAndReadFrom("127.0.0.1", port, request, limit);
}

HttpReply sendAndReadFrom(std::string_view clientAddress, std::uint16_t port,
                          std::string_view request, std::chrono::milliseconds limit) {
    HttpReply reply;
    net::io_context io;
    tcp::socket socket(io);
    boost::system::error_code ec;
    socket.open(tcp::v4(), ec);
    if (!ec) {
        // Port 0 leaves the local port to the system; binding decides the address the server sees
        // the client come from.
        socket.bind(tcp::endpoint(net::ip::make_address_v4(std::string(clientAddress)), 0), ec);
    }
    if (ec) {
        return reply;
    }
    socket.connect(tcp::endpoint(net::ip::make_address_v4("127.0.0.1"), port), ec);
    if (ec) {
        return reply;
    }
    net::steady_timer timer(io, limit);
    // Closing the socket makes the pending read end with an error, which stops the chain of reads.
    // A cancelled wait comes here with an error set and closes nothing.
    timer.async_wait([&](const boost::system::error_code& waited) {
        if (!waited) {
            boost::system::error_code ignored;
            socket.close(ignored);
        }
    });
    std::array<char, 16 * 1024> piece{};
    std::function<void()> readMore = [&] {
        socket.async_read_some(
            net::buffer(piece), [&](const boost::system::error_code& read, std::size_t got) {
                reply.raw.append(piece.data(), got);
                if (read) {
                    // A socket closed by the limit ends the read with operation_aborted, which
                    // does not count as the server's closing.
                    reply.closedByServer =
                        read == net::error::eof || read == net::error::connection_reset;
                    // Without this, io.run() would go on until the limit even after the server had
                    // closed.
                    timer.cancel();
                    return;
                }
                readMore();
            });
    };
    // Writing and reading run side by side, so a reply sent before the whole request is through is
    // still read.
    net::async_write(socket, net::buffer(request.data(), request.size()),
                     [&](const boost::system::error_code&, std::size_t) {});
    readMore();
    io.run();

    const std::size_t end = reply.raw.find("\r\n\r\n");
    // With no blank line `end` is npos, and the whole reply counts as headers.
    reply.headers = reply.raw.substr(0, end);
    if (end != std::string::npos) {
        reply.body = reply.raw.substr(end + 4);
    }
    // In "HTTP/1.1 200 OK" the code is the three characters from index 9.
    if (reply.raw.rfind("HTTP/1.", 0) == 0 && reply.raw.size() > 12) {
        reply.status = std::atoi(reply.raw.substr(9, 3).c_str());
    }
    return reply;
}

HttpReply request(std::uint16_t port, std::string_view method, std::string_view path) {
    // "Connection: close" asks the server to end the connection, so that reading stops with the
    // reply rather than at the limit.
    return sendAndRead(port, std::string(method) + " " + std::string(path) +
                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace zanto::testing
