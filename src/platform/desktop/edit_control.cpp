#include "platform/desktop/edit_control.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "platform/desktop/text_1252.h"

namespace zanto::platform::desktop {

// Qt's plain-text layout lays a paragraph out only when something asks where it lies, and
// until then counts it as one row; counting the rows of the whole text would then lay out
// (or at least visit) every paragraph. This one lays out each changed paragraph as it changes,
// so the document's own row total is always right.
class RowKeepingLayout final : public QPlainTextDocumentLayout {
  public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    // Set when the width changed: Qt then forgets every paragraph's rows at once.
    bool stale = true;

    void layOutAll() {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            blockBoundingRect(block);
        }
        stale = false;
    }

  protected:
    void documentChanged(int from, int removed, int added) override {
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
        if (stale) {
            return;
        }
        // The paragraphs Qt has just forgotten are those the change touched.
        const QTextDocument* doc = document();
        QTextBlock block = doc->findBlock(from);
        const QTextBlock last = doc->findBlock(std::max(0, from + removed + added - 1));
        for (; block.isValid(); block = block.next()) {
            blockBoundingRect(block);
            if (block == last) {
                break;
            }
        }
    }
};

struct EditControl::Paste {
    QString text;
    qsizetype done = 0;
    qsizetype lineSoFar = 0;  // characters of the current line already in
    QTextCursor cursor;
};

namespace {

QString capitalised(QString text) {
    for (QChar& c : text) {
        c = toCapital(c);
    }
    return text;
}

// Where the next piece of a paste ends: after a line end when there is one in the piece, so
// that a paragraph is laid out once; never between CR and LF or inside a surrogate pair.
// Qt lays a whole paragraph out again whenever it grows, so a long line goes in by pieces as
// long as what is already in of it: its layouts add up to about twice one layout of the line.
qsizetype pieceEnd(const QString& text, qsizetype from, qsizetype piece, qsizetype lineSoFar) {
    const qsizetype nextLineEnd = text.indexOf(u'\n', from);
    if (nextLineEnd < 0 || nextLineEnd - from >= piece) {
        piece = std::max(piece, lineSoFar);
    }
    qsizetype end = from + piece;
    if (end >= text.size()) {
        return text.size();
    }
    const qsizetype lineEnd = text.lastIndexOf(u'\n', end - 1);
    if (lineEnd >= from + piece / 2) {
        return lineEnd + 1;
    }
    if (text.at(end - 1) == u'\r' || text.at(end - 1).isHighSurrogate()) {
        ++end;
    }
    return end;
}

// Text as the document's plain text reads once it is inserted: an insertion makes a paragraph of
// each CR LF, lone CR, lone LF, paragraph separator and frame mark, and the plain text shows
// line and paragraph separators as LF and a no-break space as a blank.
QString asPlainText(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
            case u'\r':
                if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                    ++i;
                }
                plain.append(u'\n');
                break;
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case 0xfdd0:  // beginning of a frame
            case 0xfdd1:  // end of a frame
                plain.append(u'\n');
                break;
            case QChar::Nbsp:
                plain.append(u' ');
                break;
            default:
                plain.append(c);
        }
    }
    return plain;
}

}  // namespace

EditControl::EditControl(bool capitals, QWidget* parent)
    : QPlainTextEdit(parent), capitals_(capitals) {
    auto* doc = new QTextDocument(this);
    layout_ = new RowKeepingLayout(doc);
    doc->setDocumentLayout(layout_);
    setDocument(doc);
    if (capitals_) {
        connect(doc, &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { keepCapitals(position, added); });
    }
}

EditControl::~EditControl() = default;

void EditControl::setWholeText(const QString& text) {
    paste_.reset();
    heldKeys_.clear();
    setPlainText(capitals_ ? capitalised(text) : text);
    // The next key types after the text, not before it; the view stays where the text put it.
    const int shown = verticalScrollBar()->value();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    verticalScrollBar()->setValue(shown);
}

void EditControl::appendText(const QString& text) {
    const int pasteAt = paste_ ? paste_->cursor.position() : -1;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(capitals_ ? capitalised(text) : text);
    if (paste_) {
        paste_->cursor.setPosition(pasteAt);
    }
    document()->clearUndoRedoStacks();
}

QString EditControl::wholeText() const {
    QString text = toPlainText();
    if (paste_) {
        const QString rest = paste_->text.mid(paste_->done);
        text.insert(paste_->cursor.position(), asPlainText(capitals_ ? capitalised(rest) : rest));
    }
    return text;
}

QString EditControl::lastParagraphs(int count) const {
    if (paste_) {
        // Rare (a long paste still going in): what is not in yet is only in the whole text.
        const QString whole = wholeText();
        qsizetype start = whole.size() + 1;
        for (int i = 0; i < count && start > 0; ++i) {
            start = start >= 2 ? whole.lastIndexOf(u'\n', start - 2) + 1 : 0;
        }
        return whole.mid(start);
    }
    const QTextDocument* doc = document();
    QTextBlock block = doc->findBlockByNumber(std::max(0, doc->blockCount() - count));
    QString text;
    for (; block.isValid(); block = block.next()) {
        text += block.text();
        if (block.next().isValid()) {
            text += u'\n';
        }
    }
    // As the document's plain text shows them (see asPlainText).
    for (QChar& c : text) {
        if (c == QChar::Nbsp) {
            c = u' ';
        } else if (c == QChar::LineSeparator) {
            c = u'\n';
        }
    }
    return text;
}

void EditControl::replaceParagraphs(int fromEnd, int count, const QString& text) {
    finishPaste();
    QTextDocument* doc = document();
    const int paragraphs = doc->blockCount();
    if (count < 1 || count > fromEnd || fromEnd > paragraphs) {
        return;
    }
    const QTextBlock first = doc->findBlockByNumber(paragraphs - fromEnd);
    const QTextBlock last = doc->findBlockByNumber(paragraphs - fromEnd + count - 1);
    QTextCursor range(doc);
    range.setPosition(first.position());
    // Up to the last paragraph's mark, which stays.
    range.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    range.beginEditBlock();
    range.insertText(capitals_ ? capitalised(text) : text);
    range.endEditBlock();
    doc->clearUndoRedoStacks();
}

int EditControl::displayedRows() {
    if (layout_->stale) {
        layout_->layOutAll();
    }
    return document()->lineCount();
}

void EditControl::resizeEvent(QResizeEvent* event) {
    const int width = viewport()->width();
    QPlainTextEdit::resizeEvent(event);
    if (viewport()->width() != width) {
        layout_->stale = true;
    }
}

// The capitals of what just entered, made in one edit. Called before Qt lays the change out;
// the replacement has the same length, so the change's place stays right. Qt does not call
// this again for the replacement itself.
void EditControl::keepCapitals(int position, int added) {
    if (added <= 0) {
        return;
    }
    // The document's final paragraph mark is not a character to change.
    const int end = std::min(position + added, document()->characterCount() - 1);
    if (end <= position) {
        return;
    }
    QTextCursor range(document());
    range.setPosition(position);
    range.setPosition(end, QTextCursor::KeepAnchor);
    const QString text = range.selectedText();  // paragraph marks as U+2029
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (toCapital(text.at(i)) != text.at(i)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0) {
        return;
    }
    range.setPosition(position + static_cast<int>(first));
    range.setPosition(position + static_cast<int>(last) + 1, QTextCursor::KeepAnchor);
    range.insertText(capitalised(text.mid(first, last - first + 1)));
}

void EditControl::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    finishPaste();
    paste_ = std::make_unique<Paste>();
    paste_->text = source->text();  // capitals are made piece by piece
    paste_->cursor = textCursor();
    pasteNextPiece();
}

void EditControl::pasteNextPiece() {
    if (!paste_) {
        return;
    }
    Paste& paste = *paste_;
    const auto start = std::chrono::steady_clock::now();
    do {
        const qsizetype end = pieceEnd(paste.text, paste.done, pastePiece, paste.lineSoFar);
        const QString piece = paste.text.mid(paste.done, end - paste.done);
        // One step to undo for the whole paste, as long as the program added no line meanwhile.
        // Each piece is an edit of its own, so that its layout is done (and timed) here.
        if (paste.done == 0) {
            paste.cursor.beginEditBlock();
            paste.cursor.removeSelectedText();
        } else {
            paste.cursor.joinPreviousEditBlock();
        }
        paste.cursor.insertText(capitals_ ? capitalised(piece) : piece);
        paste.cursor.endEditBlock();
        const qsizetype lineEnd = piece.lastIndexOf(u'\n');
        paste.lineSoFar = lineEnd < 0 ? paste.lineSoFar + piece.size() : piece.size() - lineEnd - 1;
        paste.done = end;
    } while (paste.done < paste.text.size() &&
             std::chrono::steady_clock::now() - start < pasteTimePerTurn);
    setTextCursor(paste.cursor);
    if (paste.done < paste.text.size()) {
        // The next piece in the next turn of the loop, after whatever else is waiting.
        QTimer::singleShot(0, this, [this] { pasteNextPiece(); });
        return;
    }
    paste_.reset();
    replayHeldKeys();
}

void EditControl::finishPaste() {
    while (paste_) {
        pasteNextPiece();
    }
}

void EditControl::keyPressEvent(QKeyEvent* event) {
    if (paste_) {
        heldKeys_.push_back(std::make_unique<QKeyEvent>(
            event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
            event->nativeVirtualKey(), event->nativeModifiers(), event->text(),
            event->isAutoRepeat(), event->count()));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditControl::replayHeldKeys() {
    // A held Ctrl+V starts another paste; the keys after it wait for that one in turn.
    while (!paste_ && !heldKeys_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(heldKeys_.front());
        heldKeys_.pop_front();
        keyPressEvent(key.get());
    }
}

}  // namespace zanto::platform::desktop
