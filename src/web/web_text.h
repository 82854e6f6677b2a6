#pragma once

#include <string>
#include <string_view>

namespace zanto::web {

// Where a text lands in a page. Every text a page or the data holds goes through escaped(), so
// that a name or a note typed as markup or quotes stays text.
enum class TextContext {
    html,  // element content and quoted attribute values
    json,  // the inside of a JSON string (also safe inside a <script> element)
};

// The UTF-8 text made safe for its context. Bytes that are not UTF-8 become U+FFFD.
std::string escaped(std::string_view utf8, TextContext context);

// Shorthands of escaped().
inline std::string html(std::string_view utf8) {
    return escaped(utf8, TextContext::html);
}
// A whole JSON string, quotes included.
inline std::string jsonString(std::string_view utf8) {
    return '"' + escaped(utf8, TextContext::json) + '"';
}

// A runner's name as the private pages show it: the first name and the initial of the next,
// «Marco R.»; a leading bib number stays in front. The timer's texts are Windows-1252.
std::string privateName(std::string_view name1252);

}  // namespace zanto::web
