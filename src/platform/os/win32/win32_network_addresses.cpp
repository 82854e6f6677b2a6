// winsock2.h before anything that brings windows.h in.
#include <winsock2.h>
#include <ws2tcpip.h>
// After them.
#include <iphlpapi.h>

#include <algorithm>
#include <vector>

#include "platform/os/network_addresses.h"

namespace zanto::platform {

std::vector<std::string> networkAddresses() {
    std::vector<std::string> addresses;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    // Starts as an overflow so that the loop makes its first call.
    ULONG result = ERROR_BUFFER_OVERFLOW;
    // The list may grow between the two calls; a few tries are plenty.
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        // On overflow the call writes the size it needs into size, and the next pass grows the
        // buffer to that.
        result = GetAdaptersAddresses(
            AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
            nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    // A third overflow ends here too, with an empty list like any other error.
    if (result != NO_ERROR) {
        return addresses;
    }
    // The adapters and the addresses they point to lie inside buffer, which must stay alive and
    // unresized during the walk.
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) {
            continue;
        }
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) {
                continue;
            }
            const auto* in = reinterpret_cast<const sockaddr_in*>(address);
            const unsigned long host = ntohl(in->sin_addr.s_addr);
            // Leaves out 127.x.x.x even on an adapter whose type is not loopback.
            if ((host >> 24) == 127) {
                continue;
            }
            const std::string text =
                std::to_string((host >> 24) & 255) + "." + std::to_string((host >> 16) & 255) +
                "." + std::to_string((host >> 8) & 255) + "." + std::to_string(host & 255);
            if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
                addresses.push_back(text);
            }
        }
    }
    return addresses;
}

}  // namespace zanto::platform
