#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "platform/picture.h"

class QImage;

namespace zanto::platform::desktop {

// A STATIC control: its background colour, its text (always plain, never markup) and, on a
// panel, the last presented picture from the top-left corner, cut at the edge.
class StaticControl final : public QWidget {
  public:
    StaticControl(Qt::Alignment alignment, bool wordWrap, std::int64_t& paintCounter,
                  QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // A transparent static paints only its text: what lies behind it shows through.
    void setTransparent(bool transparent);

    // Keeps the picture to show and returns the part of the control it changes: empty when it
    // is the one kept already. Only `changed` may differ from the picture kept (see
    // NativeWindow::present). Painting it is left to the caller (at most once per screen
    // refresh), and only that part needs painting.
    QRect setPicture(const Picture& picture, const PictureRect& changed);
    void clearPicture();
    const Picture& picture() const { return picture_; }
    // A part of the picture and where it lies in the window's backing store.
    struct StorePart {
        QRect inPicture;
        QPoint inWindow;
        bool empty() const { return inPicture.isEmpty(); }
        QRect windowRect() const { return QRect(inWindow, inPicture.size()); }
    };
    // Where `part` of the picture lies in the window's backing store, when its pixels may go
    // straight there, the very pixels its paint event draws; empty when Qt must paint it instead
    // (no backing store yet, the part under another control, a scaled screen, another pixel
    // format).
    StorePart backingStorePart(const QRect& part) const;
    // Copies the picture's pixels of that part into the backing store's image, which is being
    // painted; putting them on the screen is left to the caller.
    void copyToBackingStore(QImage& image, const StorePart& part);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where `part` of this panel lies in its window, when all of it shows there: inside every
    // control that holds the panel, and under no other control.
    std::optional<QPoint> wholeInWindow(const QRect& part) const;

    Qt::Alignment alignment_;
    bool wordWrap_;
    bool transparent_ = false;
    std::int64_t& paintCounter_;
    QString text_;
    Picture picture_;
};

}  // namespace zanto::platform::desktop
