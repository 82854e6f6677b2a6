#pragma once

#include <string>
#include <string_view>

namespace zanto::web {

// The bytes as a gzip member (RFC 1952), as a browser that sends «Accept-Encoding: gzip»
// reads them.
std::string gzipped(std::string_view bytes);
// The bytes of a gzip member back; empty when they are not one.
std::string gunzipped(std::string_view bytes);

// Whether an Accept-Encoding header takes gzip («gzip, deflate, br»; not «gzip;q=0»).
bool acceptsGzip(std::string_view acceptEncoding);

}  // namespace zanto::web
