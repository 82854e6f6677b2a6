#pragma once

#include <string>
#include <string_view>

namespace zanto {

// Text of a file the teacher saved from a spreadsheet, as UTF-8: UTF-16 with its mark (Excel's
// "Testo Unicode"), UTF-8 with or without its mark, or else Windows-1252 (Excel's "CSV").
std::string utf8OfSavedText(std::string_view bytes);

// UTF-8 text in Unicode's composed form (NFC) for the Latin letters: a letter followed by
// combining accents becomes the accented letter where Unicode has one («JOSE» and a combining
// acute: «JOSÉ»), so that a name typed either way is the same name. Characters outside the
// Latin blocks are kept as they are. The text must be well-formed UTF-8.
std::string composedLatin(std::string_view utf8);

// A name as the outputs may hold it: composed as above, blanks for tabs and line ends, and no
// other control character (C0, DEL, C1), which a terminal would take for a command or a file
// would cut at. `dropped` tells whether any was taken out.
std::string cleanName(std::string_view utf8, bool& dropped);

}  // namespace zanto
