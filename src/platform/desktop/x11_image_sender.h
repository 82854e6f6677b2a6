#pragma once

#include <QRegion>
#include <memory>

class QImage;
class QWindow;

namespace zanto::platform::desktop {

// Sends parts of a window's backing store straight to its X11 window: one request per part,
// one write to the server for them all, the pixels through memory shared with the server where
// it can (else in the requests). Qt's own flush first puts them into a pixmap on the server
// and copies them from there: twice the requests and the server's work for the panels' sixty
// frames a second. The store keeps the pixels and marks them as not yet in its pixmap, so Qt
// sends them from there when the window is exposed again.
class X11ImageSender {
  public:
    // None where the window is not an X11 window whose pixels are the store's own 32-bit words
    // (another platform, another depth or byte order): Qt's flush serves those.
    static std::unique_ptr<X11ImageSender> forWindow(QWindow& window);
    ~X11ImageSender();
    X11ImageSender(const X11ImageSender&) = delete;
    X11ImageSender& operator=(const X11ImageSender&) = delete;

    // `parts`, in the window's pixels, from `store`: the window's backing store (32-bit words,
    // device pixel ratio 1), painted already. The window has no alpha: Qt's ARGB32 premultiplied
    // store of it holds opaque pixels, whose top byte the server leaves aside.
    void send(const QImage& store, const QRegion& parts);

  private:
    struct Impl;
    explicit X11ImageSender(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanto::platform::desktop
