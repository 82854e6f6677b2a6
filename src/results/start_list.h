#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "results/row_problems.h"

namespace zanto {

// One runner of the start list. Texts are UTF-8 as the teacher wrote them (composed, NFC, and
// without control characters): they never pass through the log's code page, so a name outside
// Windows-1252 («Ionuț») reaches every output as it is.
struct Entrant {
    int bib = 0;
    std::string surname;
    std::string name;
    std::string className;
    std::string sex;  // "M", "F", or what the list says when it is neither
    std::string year;
    std::string category;
    std::string heat;  // "Batteria"/"Heat", when the list has one
    int lane = 0;      // "Corsia"/"Lane", 1 to maxLane; 0 when the list gives none
};

using StartListProblem = RowProblem;

// The start list, iscritti.csv, as the teacher made it in a spreadsheet.
class StartList {
  public:
    static constexpr const char* fileName = "iscritti.csv";
    // More than any school's list; a larger file is read only this far.
    static constexpr std::size_t maxBytes = std::size_t{4} << 20;
    static constexpr std::size_t maxProblemsKept = RowProblems::maxKept;
    static constexpr int maxBibDigits = 6;
    static constexpr int maxLane = 10;

    // Reads the bytes of a list: a header row naming the columns (any order, case and accents,
    // Italian or English), separator ; , or tab found from it, fields quoted as RFC 4180, UTF-16
    // with its mark, UTF-8 with or without its mark, else Windows-1252.
    static StartList read(std::string_view bytes);
    // The file of `folder`; a missing file is an empty list and no problem.
    static StartList load(const std::filesystem::path& folder);

    const std::vector<Entrant>& entrants() const { return entrants_; }
    // The runner with that bib, or null.
    const Entrant* find(int bib) const;
    // The runner a name typed in the log (1252) is, «CONTI ZOË» or «zoe conti»: surname and
    // name in either order, compared by nameKey. Null when no runner, or more than one, is named
    // so.
    const Entrant* findByName(std::string_view typed1252) const;
    const std::vector<StartListProblem>& problems() const { return problems_.kept(); }
    // Problems found, including those beyond the ones kept.
    std::size_t problemCount() const { return problems_.count(); }
    bool found() const { return found_; }  // there was a file
    bool hasCategories() const { return hasCategories_; }
    bool hasSexes() const { return hasSexes_; }
    bool hasClasses() const { return hasClasses_; }
    bool hasHeats() const { return hasHeats_; }

  private:
    void problem(std::size_t line, std::string text);
    void readRecords(std::string_view text1252);
    void indexNames();

    std::vector<Entrant> entrants_;
    std::unordered_map<int, std::size_t> byBib_;
    std::unordered_map<int, std::size_t> lineOfBib_;
    std::unordered_map<std::string, std::size_t>
        byName_;  // by nameKey; a name two runners share is not
    RowProblems problems_;
    bool found_ = false;
    bool hasCategories_ = false;
    bool hasSexes_ = false;
    bool hasClasses_ = false;
    bool hasHeats_ = false;
};

// A bib as typed: 1 to 6 digits, not all zeros. 0 when it is not one.
int bibOf(std::string_view text);

}  // namespace zanto
