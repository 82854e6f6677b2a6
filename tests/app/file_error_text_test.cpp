/*
 * Checks that the listed file errors each give a distinct, non-empty text; a new error value must
 * be added to the list by hand.
 */
#include "app/file_error_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zanto {
namespace {

TEST(FileErrorText, EveryFailureHasItsOwnItalianWords) {
    using platform::FileError;
    std::set<std::string> texts;
    for (const FileError error :
         {FileError::Missing, FileError::InUse, FileError::NotRegular, FileError::Denied,
          FileError::DiskFull, FileError::TooLarge, FileError::Other}) {
        SCOPED_TRACE(static_cast<int>(error));
        const std::string text = fileErrorText(error);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("file or"), std::string::npos) << "no system text in English";
        // Inserting a text that is already in the set reports false, which exposes two errors
        // sharing the same words.
        EXPECT_TRUE(texts.insert(text).second) << "told apart from the others: " << text;
    }
    EXPECT_EQ(fileErrorText(FileError::DiskFull), "il disco \xE8 pieno");
}

}  // namespace
}  // namespace zanto
