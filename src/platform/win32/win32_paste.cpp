/*
 * Writes text into Win32 edit controls and reads it back, keeping long pastes from blocking the
 * message loop. A paste takes the clipboard's text once, turns its line ends into CR LF and
 * removes the selection, then inserts pieces turn by turn, each sized by how long the last one
 * took. The position, the count done and the rest of the text live in the paste object between
 * turns, and a null edit handle means that none is running. Text the program itself writes takes a
 * separate path, which puts back the selection and the scroll position afterwards.
 */
#include "platform/win32/win32_paste.h"

#include <algorithm>

#include "platform/win32/win32_text.h"
#include "platform/windows1252.h"

namespace zanto::platform::win32 {

namespace {

// Whole seconds and the remainder are converted apart, so that a large counter is never multiplied
// by a million. At 10,000,000 ticks a second, 25,000,003 ticks give 2,000,000 + 500,000 us.
std::int64_t nowUs() {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return now.QuadPart / frequency.QuadPart * 1'000'000 +
           now.QuadPart % frequency.QuadPart * 1'000'000 / frequency.QuadPart;
}

// Empty when the clipboard cannot be opened or holds no text; start() then leaves the edit as it
// was.
std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied up to the terminating null while locked: the memory belongs to the clipboard,
            // so it is unlocked here but not freed.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Every line end becomes CR LF, the edit control's own.
std::wstring withLineEnds(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            out += L"\r\n";
            // A CR LF pair counts as one line end, a lone CR as one too: CR CR LF becomes two line
            // ends, not three.
            if (i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
        } else if (c == L'\n') {
            out += L"\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

void makeCapitals(std::wstring& text) {
    for (wchar_t& c : text) {
        const unsigned char byte = toByte1252(c);
        if (byte != 0) {
            c = toWideChar(toUpper1252(byte));
        } else if (c >= 0x100) {
            // One character in, one out, so the text's length never changes here.
            wchar_t one[2] = {c, 0};
            CharUpperBuffW(one, 1);
            c = one[0];
        }
    }
}

void appendToEdit(HWND edit, const std::wstring& text) {
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(edit));
    replaceInEdit(edit, length, length, text);
}

void replaceInEdit(HWND edit, DWORD first, DWORD last, const std::wstring& text) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto firstLine = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    // Where a caret position lands after the replacement. With [10, 14) replaced by 6 characters,
    // 10 stays, 12 goes to 16 and 20 to 22. The first test wins when first equals last, so a caret
    // at the very end stays before appended text.
    const auto moved = [&](DWORD at) -> DWORD {
        if (at <= first) {
            return at;
        }
        if (at >= last) {
            return at - (last - first) + static_cast<DWORD>(text.size());
        }
        return first + static_cast<DWORD>(text.size());
    };
    // No drawing while the caret visits the place: the view would jump there and back.
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SendMessageW(edit, EM_SETSEL, first, last);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(edit, EM_SETSEL, moved(start), moved(end));
    const auto nowFirst = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (nowFirst != firstLine) {
        // The message scrolls by a relative number of lines: from 55 back to 40 is -15.
        SendMessageW(edit, EM_LINESCROLL, 0, firstLine - nowFirst);
    }
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit, nullptr, TRUE);
}

// The lock is held until the destructor, since the view points into the control's own buffer. The
// length is taken once, so the view does not follow later edits.
EditText::EditText(HWND edit) {
    const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
    buffer_ = reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0));
    if (buffer_ != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(LocalLock(buffer_))) {
            text_ = std::wstring_view(chars, length);
            return;
        }
        // Cleared so that the destructor does not unlock a buffer that was never locked.
        buffer_ = nullptr;
    }
    copy_.resize(length + 1);
    copy_.resize(static_cast<std::size_t>(
        GetWindowTextW(edit, copy_.data(), static_cast<int>(copy_.size()))));
    text_ = copy_;
}

EditText::~EditText() {
    if (buffer_ != nullptr) {
        LocalUnlock(buffer_);
    }
}

void EditPaste::start(HWND edit, bool capitals) {
    // A paste still running is completed first, in its own edit control, before its state is
    // overwritten.
    finish();
    std::wstring text = withLineEnds(clipboardText(edit));
    if (text.empty()) {
        return;
    }
    if (capitals) {
        makeCapitals(text);
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The selection goes at once, as a paste replaces it.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    edit_ = edit;
    text_ = std::move(text);
    done_ = 0;
    piece_ = firstPiece;
    at_ = std::min(start, end);
    // The first pieces go in within this call, so a short paste may be over when start returns.
    continueTurn();
}

// Needs text left to insert and a size above zero, as it looks at the character before the piece's
// end.
std::size_t EditPaste::insertNext(std::size_t size) {
    size = std::min(size, text_.size() - done_);
    // Never between the halves of a line end or of a surrogate pair.
    const std::size_t end = done_ + size;
    if (end < text_.size() && ((text_[end - 1] == L'\r' && text_[end] == L'\n') ||
                               (text_[end - 1] >= 0xD800 && text_[end - 1] <= 0xDBFF))) {
        ++size;
    }
    const std::wstring part = text_.substr(done_, size);
    // The place is set for each piece, wherever the caret has gone since the last one.
    SendMessageW(edit_, EM_SETSEL, at_, at_);
    SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(part.c_str()));
    done_ += size;
    at_ += static_cast<DWORD>(size);
    return size;
}

bool EditPaste::continueTurn() {
    if (!active()) {
        return false;
    }
    const std::int64_t until = nowUs() + timePerTurnUs;
    do {
        // At least one piece goes in per turn, even if it alone outlasts the share, so the paste
        // always advances.
        const std::int64_t before = nowUs();
        const std::size_t put = insertNext(piece_);
        const std::int64_t took = std::max<std::int64_t>(nowUs() - before, 1);
        // Halfway to the size that would have filled the share: one slow piece (the system
        // busy elsewhere) does not shrink the next ones at once.
        const auto filling = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(put) * timePerTurnUs / took,
                                   static_cast<std::int64_t>(largestPiece)));
        // 2048 characters put in 8000 us would fill the 4000 us share with 1024, so the next piece
        // is (2048 + 1024) / 2 = 1536.
        piece_ = std::clamp((piece_ + filling) / 2, smallestPiece, largestPiece);
    } while (done_ < text_.size() && nowUs() < until);
    if (done_ >= text_.size()) {
        edit_ = nullptr;
        text_.clear();
        return false;
    }
    return true;
}

// Takes no account of time: it returns only when the whole text is in.
void EditPaste::finish() {
    while (active() && done_ < text_.size()) {
        insertNext(largestPiece);
    }
    drop();
}

void EditPaste::drop() {
    edit_ = nullptr;
    text_.clear();
    done_ = 0;
}

}  // namespace zanto::platform::win32
