#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace zanto::testing {

// What came back on one connection to a server on this machine.
struct HttpReply {
    std::string raw;      // every byte received
    int status = 0;       // 0 when no status line came
    std::string headers;  // the status line and the headers
    std::string body;
    bool closedByServer = false;  // the server ended the connection before the time was up
};

// Sends the bytes to 127.0.0.1:port and reads until the server closes the connection or
// `limit` has passed, whichever comes first.
HttpReply sendAndRead(std::uint16_t port, std::string_view request,
                      std::chrono::milliseconds limit = std::chrono::seconds(5));
// The same from another loopback address of this machine, «127.0.0.2», as another device.
HttpReply sendAndReadFrom(std::string_view clientAddress, std::uint16_t port,
                          std::string_view request,
                          std::chrono::milliseconds limit = std::chrono::seconds(5));

// GET (or another method) of the path, one request on a connection the server then closes.
HttpReply request(std::uint16_t port, std::string_view method, std::string_view path);

}  // namespace zanto::testing
