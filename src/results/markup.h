#pragma once

#include <string>
#include <string_view>

namespace zanto {

// Where a text lands in an output. Every text a page, a sheet or the data holds goes through
// escaped(), so that a name or a note typed as markup or quotes stays text.
enum class TextContext {
    html,  // element content and quoted attribute values
    json,  // the inside of a JSON string (also safe inside a <script> element)
};

// The UTF-8 text made safe for its context. Bytes that are not UTF-8 become U+FFFD; control
// characters are dropped (in HTML, tab and the line ends stay; in JSON they are escaped).
std::string escaped(std::string_view utf8, TextContext context);
// A whole JSON string, quotes included.
std::string jsonString(std::string_view utf8);

class JsonText;

// Markup already made. It is built only from markup written in the program (string literals),
// escaped text and numbers, so that a renderer cannot paste a raw text into a page by mistake:
// `page += name;` does not compile, `page += htmlText(name);` does.
class Markup {
  public:
    // A literal of the program's own source; anything else is not a constant and is refused.
    class Literal {
      public:
        template <std::size_t size>
        consteval Literal(const char (&literal)[size]) : text_(literal, size - 1) {}
        std::string_view text() const { return text_; }

      private:
        std::string_view text_;
    };

    Markup() = default;
    Markup(Literal literal) : bytes_(literal.text()) {}

    Markup& operator+=(const Markup& more) {
        bytes_ += more.bytes_;
        return *this;
    }
    Markup& operator+=(Literal more) {
        bytes_ += more.text();
        return *this;
    }
    friend Markup operator+(Markup a, const Markup& b) { return a += b; }
    friend Markup operator+(Markup a, Literal b) { return a += b; }
    friend Markup operator+(Literal a, const Markup& b) { return Markup(a) += b; }

    bool empty() const { return bytes_.empty(); }
    const std::string& bytes() const& { return bytes_; }
    std::string bytes() && { return std::move(bytes_); }

    // Text escaped for HTML, and a number (its digits need none).
    friend Markup htmlText(std::string_view utf8);
    friend Markup htmlNumber(long long value);
    // JSON made by jsonString() and the program's own numbers, inside a <script> element:
    // jsonString escapes <, > and &, so nothing in it can end the element.
    friend Markup scriptData(const JsonText& json);

  private:
    std::string bytes_;
};

Markup htmlText(std::string_view utf8);
Markup htmlNumber(long long value);

// A JSON document made from literals, jsonString() and numbers.
class JsonText {
  public:
    JsonText() = default;
    JsonText(Markup::Literal literal) : bytes_(literal.text()) {}
    JsonText& operator+=(const JsonText& more) {
        bytes_ += more.bytes_;
        return *this;
    }
    JsonText& operator+=(Markup::Literal more) {
        bytes_ += more.text();
        return *this;
    }
    friend JsonText operator+(JsonText a, const JsonText& b) { return a += b; }
    friend JsonText operator+(JsonText a, Markup::Literal b) { return a += b; }
    friend JsonText operator+(Markup::Literal a, const JsonText& b) { return JsonText(a) += b; }

    const std::string& bytes() const& { return bytes_; }
    std::string bytes() && { return std::move(bytes_); }

    friend JsonText jsonText(std::string_view utf8);
    friend JsonText jsonNumber(long long value);
    friend JsonText jsonSeconds(double seconds);
    friend JsonText jsonBool(bool value);

  private:
    std::string bytes_;
};

// A JSON string of the text, quotes included.
JsonText jsonText(std::string_view utf8);
JsonText jsonNumber(long long value);
// Seconds with three decimals, whatever the process's locale says of the decimal point.
JsonText jsonSeconds(double seconds);
JsonText jsonBool(bool value);
Markup scriptData(const JsonText& json);

}  // namespace zanto
