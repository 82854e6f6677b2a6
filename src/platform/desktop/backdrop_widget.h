#pragma once

#include <QImage>
#include <QWidget>

namespace zanto::platform::desktop {

// The client area of a window with a background bitmap: the window colour, the picture in its
// own size at the top-left corner over it, and the controls above both. The picture is kept
// for the life of the window, so a later repaint shows it again.
class BackdropWidget final : public QWidget {
  public:
    BackdropWidget(QImage picture, QWidget* parent);

    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace zanto::platform::desktop
