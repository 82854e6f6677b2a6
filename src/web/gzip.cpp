/*
 * Packs and unpacks gzip members in memory with zlib, and reads from an Accept-Encoding header
 * whether packing is welcome. Failure in either direction shows as an empty string, which no
 * successful packing gives, since even an empty input yields a header and trailer.
 */
#include "web/gzip.h"

#include <zlib.h>

#include <cctype>

namespace zanto::web {

namespace {

constexpr int gzipWindow = 15 + 16;  // zlib's way of asking for the gzip wrapper

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string gzipped(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, gzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound gives the worst case for this stream, so one deflate call with Z_FINISH has
    // room for everything and no loop is needed.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    // zlib's pointer is not const, but deflate only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

std::string gunzipped(std::string_view bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindow) != Z_OK) {
        return {};
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char piece[16 * 1024];
    int result = Z_OK;
    // Z_OK means there may be more. Input that stops short ends the loop with Z_BUF_ERROR, once no
    // progress is possible, and so gives an empty result.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(piece, sizeof piece - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

bool acceptsGzip(std::string_view acceptEncoding) {
    // The views below point into this string, so it must outlive them. Lower case also covers GZIP
    // and Q=0.
    const std::string header = lowered(acceptEncoding);
    std::string_view rest = header;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        std::string_view item = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        // The star stands for any coding, gzip included.
        if (coding != "gzip" && coding != "*") {
            continue;
        }
        if (semicolon == std::string_view::npos) {
            return true;
        }
        // «q=0», «q=0.0», «q=0.000»: refused; any other weight takes it.
        std::string_view weight = trimmed(item.substr(semicolon + 1));
        if (weight.substr(0, 2) != "q=") {
            return true;
        }
        weight.remove_prefix(2);
        for (const char c : weight) {
            // q=0.001 has a 1 and is taken; q=0.000 runs through and is refused.
            if (c != '0' && c != '.') {
                return true;
            }
        }
        return false;
    }
    return false;
}

}  // namespace zanto::web
