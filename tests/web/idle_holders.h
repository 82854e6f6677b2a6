#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace zanto::testing {

// A device that holds many idle connections to a server on this machine, sending nothing, and
// opens each one again as soon as the server closes it, until it is destroyed.
class IdleHolders {
  public:
    IdleHolders(std::string clientAddress, std::uint16_t port, int count);
    ~IdleHolders();
    IdleHolders(const IdleHolders&) = delete;
    IdleHolders& operator=(const IdleHolders&) = delete;

    // Connections the server has closed so far (each opened again).
    int closedByServer() const { return closed_; }
    // Connections made so far.
    int connected() const { return connected_; }

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
    std::atomic<int> closed_{0};
    std::atomic<int> connected_{0};
    std::thread thread_;
};

}  // namespace zanto::testing
