#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <chrono>
#include <deque>
#include <memory>

class QKeyEvent;
class QMimeData;

namespace zanto::platform::desktop {

class RowKeepingLayout;

// The EDIT control. What it adds to QPlainTextEdit, each costing time in proportion to what
// changes rather than to the whole text, so that a long log slows nothing down:
// - capitals (when asked for) for whatever enters it, typed, pasted or set, in one edit per
//   change;
// - every paragraph kept laid out at the control's width as it changes, so the count of
//   displayed rows is read from the document without walking the text;
// - text added at the end without setting the rest again, and lines near the end read and
//   replaced without visiting those before them;
// - a long paste taken a piece per turn of the program's loop, so that the loop keeps turning
//   (and finishers keep being timed) while it goes in. Keys typed meanwhile wait for the paste,
//   which ends as one paste would: the caret after it, one step to undo.
class EditControl final : public QPlainTextEdit {
  public:
    // A paste goes in by pieces of about this many characters, as many per turn as fit in the
    // turn's share of time.
    static constexpr qsizetype pastePiece = 2048;
    static constexpr std::chrono::milliseconds pasteTimePerTurn{4};

    EditControl(bool capitals, QWidget* parent);
    ~EditControl() override;

    // Replaces the whole text; a paste still going in is dropped with the old text.
    void setWholeText(const QString& text);
    // Adds text after the last character, leaving the caret, the selection and the rest of the
    // text alone. Like setting the text, it leaves nothing to undo: undo never takes back a line
    // the program wrote. A paste still going in stays before the added text.
    void appendText(const QString& text);
    // The text from the start of the paragraph `count` paragraphs before the end (1: the last),
    // the whole text when there are fewer, as wholeText() reads.
    QString lastParagraphs(int count) const;
    // Replaces `count` paragraphs, the first `fromEnd` before the end, with `text` (its line ends
    // make paragraphs), in capitals when asked for, in one edit that leaves nothing to undo. A
    // paste still going in is all in first. Nothing happens unless 1 <= count <= fromEnd <= the
    // paragraphs there are.
    void replaceParagraphs(int fromEnd, int count, const QString& text);
    // Displayed rows: a wrapped paragraph counts once per row, the empty paragraph after a
    // final line end counts too.
    int displayedRows();
    bool pasting() const { return paste_ != nullptr; }
    // The text as it stands once a paste still going in is all in: what the box holds for
    // everyone but the screen, so that a log saved or journaled meanwhile has the whole paste.
    QString wholeText() const;
    // Puts the rest of a paste in at once.
    void finishPaste();

  protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Paste;

    void keepCapitals(int position, int added);
    void pasteNextPiece();
    void replayHeldKeys();

    bool capitals_;
    RowKeepingLayout* layout_ = nullptr;  // owned by the document
    std::unique_ptr<Paste> paste_;
    std::deque<std::unique_ptr<QKeyEvent>> heldKeys_;
};

}  // namespace zanto::platform::desktop
