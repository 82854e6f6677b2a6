#pragma once

#include <QPushButton>
#include <QString>

class QPainter;

namespace zanto::platform::desktop {

// A push button that draws its own caption: lines split at line breaks, long lines wrapped at
// blanks, the keyboard letter after '&' underlined. Qt never sees the '&', so it makes no
// shortcut of its own: the timer's keyboard rules alone decide what a letter clicks.
class CaptionButton final : public QPushButton {
  public:
    // How far inside the button's edge the focus mark lies.
    static constexpr int focusMarkInset = 4;

    CaptionButton(const QString& caption, QWidget* parent);

    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void drawFocusMark(QPainter& painter);

    QString caption_;
};

}  // namespace zanto::platform::desktop
