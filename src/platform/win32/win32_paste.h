#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace zanto::platform::win32 {

// The capitals the timer's rules give the characters of 1252, the system's elsewhere.
void makeCapitals(std::wstring& text);

// Adds text after the last character of an edit control without setting the rest again. The
// caret, the selection and the first visible line stay where they were, and nothing is left to
// undo: undo never takes back a line the program wrote.
void appendToEdit(HWND edit, const std::wstring& text);

// Replaces the characters [first, last) of an edit control with text, in the same manner: the
// first visible line stays, so does a selection up to `first`, one after them moves with the
// text, one inside them goes to the replacement's end; nothing is left to undo.
void replaceInEdit(HWND edit, DWORD first, DWORD last, const std::wstring& text);

// An edit control's text read in place, without copying it (EM_GETHANDLE), while this lives;
// a control that gives no handle is read whole instead.
class EditText {
  public:
    explicit EditText(HWND edit);
    ~EditText();
    EditText(const EditText&) = delete;
    EditText& operator=(const EditText&) = delete;

    std::wstring_view text() const { return text_; }

  private:
    HLOCAL buffer_ = nullptr;
    std::wstring copy_;
    std::wstring_view text_;
};

// A paste into an edit control taken a piece per turn of the program's loop, so that a paste of
// megabytes never stops the loop (and the timing of finishers) for more than a few ms. Keys
// typed meanwhile wait for it and then go in, in their order.
class EditPaste {
  public:
    // A paste goes in by pieces, as many per turn as fit in the turn's share of time. Each
    // piece is sized by what the one before cost: the control's own work for one insertion
    // grows with the text it holds, and on some systems (wine) it alone takes more than the
    // share, so that a fixed piece would hold the loop for many times the share.
    static constexpr std::size_t firstPiece = 2048;
    static constexpr std::size_t smallestPiece = 512;
    static constexpr std::size_t largestPiece = 65536;
    static constexpr std::int64_t timePerTurnUs = 4000;

    // Replaces the selection with the clipboard's text (in capitals when asked for).
    void start(HWND edit, bool capitals);
    bool active() const { return edit_ != nullptr; }
    // Puts in the next pieces; true while some remain.
    bool continueTurn();
    // Puts the rest in at once.
    void finish();
    // The edit's text was set again: what was left of the paste goes with the old text.
    void drop();

    // The size of the next piece, in characters.
    std::size_t pieceSize() const { return piece_; }

  private:
    // Puts the next piece in; how many characters it put.
    std::size_t insertNext(std::size_t size);

    HWND edit_ = nullptr;
    std::wstring text_;
    std::size_t done_ = 0;
    DWORD at_ = 0;  // where the next piece goes
    std::size_t piece_ = firstPiece;
};

}  // namespace zanto::platform::win32
