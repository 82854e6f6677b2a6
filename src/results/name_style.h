#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "results/runner.h"
#include "results/start_list.h"

namespace zanto {

class NameStyle;

// A text from outside the program (a runner's name, a note, a title, the sheet's heading) as a
// name style lets it be shown, in UTF-8. Only a NameStyle makes one, so what an output shows of
// them has passed through the style chosen for it.
class ShownText {
  public:
    ShownText() = default;
    const std::string& utf8() const { return utf8_; }
    bool empty() const { return utf8_.empty(); }
    friend bool operator==(const ShownText&, const ShownText&) = default;

  private:
    friend class NameStyle;
    explicit ShownText(std::string utf8) : utf8_(std::move(utf8)) {}
    std::string utf8_;
};

// How the outputs name people, chosen once before anything is rendered and passed into every
// renderer. Names always read name first, then surname: «Marco Rossi», privately «Marco R.».
class NameStyle {
  public:
    // Names as the start list and the operator wrote them: the files beside the archive, and
    // the pages when the names may be public.
    static NameStyle full();
    // For the network with --riservato: no surname of `list` in anything shown. A runner of the
    // list is «Marco R.» (only initials when the list gives the whole name in one column); a
    // typed name or note shows only its initials, unless it names a runner of the list (either
    // order, any case and accents), who is then shown so; every other text (titles, headings,
    // classes, categories) has each surname of the list, however cased or glued, cut to its
    // initial. The list must outlive the style.
    static NameStyle reserved(const StartList& list);

    bool isReserved() const { return list_ != nullptr; }

    // The runner a stop names: a runner of the list, or the text typed for one. Empty for a
    // stop without a runner or with a bib the list does not have.
    ShownText runner(const Runner& runner) const;
    ShownText entrant(const Entrant& entrant) const;
    // Free text the operator typed that may be a name (a note after a bib), Windows-1252.
    ShownText typed(std::string_view text1252) const;
    // Any other text from outside: a race's title, the heading, a class or a category.
    ShownText text(std::string_view text1252) const;
    // The same for a text from the start list.
    ShownText listText(const std::string& listText) const;

  private:
    NameStyle() = default;
    std::string scrubbed(std::string utf8) const;

    const StartList* list_ = nullptr;  // the list of the reserved style
    // The surnames of the list (every word of a name given in one column), folded for
    // comparison, by their first letter, longest first.
    std::map<char32_t, std::vector<std::u32string>> surnames_;
};

}  // namespace zanto
