#include "web/live_results.h"

#include "platform/os/network_addresses.h"

namespace zanto::web {

LiveResults::LiveResults(const GlyphTable& glyphs, const std::filesystem::path& archive,
                         WebOptions options, ServerLimits limits, LiveServer::LogSink log)
    : options_(std::move(options)),
      maker_(archive, options_.privateNames),
      server_(Site(glyphs), limits, std::move(log)) {}

LiveResults::~LiveResults() = default;

bool LiveResults::start(std::string& problem) {
    if (!server_.listen(options_.bindAddress, options_.port, problem)) {
        return false;
    }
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

void LiveResults::update(const TimerNow& now) {
    server_.publish(std::make_shared<const LiveSnapshot>(maker_.make(now)));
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
