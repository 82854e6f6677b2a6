// Kept apart: the X11 headers define macros (None, Bool) that clash with Qt's names.
#include "platform/desktop/x11_image_sender.h"

#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if __has_include(<xcb/xcb.h>) && defined(ZANTO_HAVE_XCB)
#include <xcb/xcb.h>
#define ZANTO_X11_IMAGE_SENDER 1
#endif

namespace zanto::platform::desktop {

#if defined(ZANTO_X11_IMAGE_SENDER)

namespace {

// The window's depth, asked of the server once.
int depthOf(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const int depth = reply != nullptr ? reply->depth : 0;
    std::free(reply);
    return depth;
}

// Whether the server keeps pixels of `depth` as little-endian 32-bit words with no row padding
// beyond them: 0x00RRGGBB, the words of an RGB32 image.
bool pixelsAreImageWords(xcb_connection_t* connection, int depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup == nullptr || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        std::endian::native != std::endian::little) {
        return false;
    }
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == depth) {
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
        }
    }
    return false;
}

}  // namespace

struct X11ImageSender::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    std::size_t maxRequestBytes = 0;
    std::vector<std::uint8_t> rows;  // one part's rows, one after another

    ~Impl() {
        if (gc != 0 && qGuiApp != nullptr) {
            xcb_free_gc(connection, gc);
            xcb_flush(connection);
        }
    }

    void put(const QImage& store, const QRect& part) {
        const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
        const int rowsPerPut = static_cast<int>(std::max<std::size_t>(
            1, (maxRequestBytes - sizeof(xcb_put_image_request_t)) / rowBytes));
        for (int top = part.top(); top <= part.bottom(); top += rowsPerPut) {
            const int count = std::min(rowsPerPut, part.bottom() + 1 - top);
            rows.resize(rowBytes * static_cast<std::size_t>(count));
            for (int y = 0; y < count; ++y) {
                std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(y),
                            store.constScanLine(top + y) + std::size_t{4} * part.left(), rowBytes);
            }
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc,
                          static_cast<std::uint16_t>(part.width()),
                          static_cast<std::uint16_t>(count), static_cast<std::int16_t>(part.left()),
                          static_cast<std::int16_t>(top), 0, depth,
                          static_cast<std::uint32_t>(rows.size()), rows.data());
        }
    }
};

std::unique_ptr<X11ImageSender> X11ImageSender::forWindow(QWindow& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr || window.handle() == nullptr) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->connection = x11->connection();
    impl->window = static_cast<xcb_window_t>(window.winId());
    const int depth = depthOf(impl->connection, impl->window);
    if (depth != 24 || !pixelsAreImageWords(impl->connection, depth)) {
        return nullptr;
    }
    impl->depth = static_cast<std::uint8_t>(depth);
    impl->maxRequestBytes = std::size_t{4} * xcb_get_maximum_request_length(impl->connection);
    // Without exposure events: a part the server cannot draw (another window lies over it) is
    // drawn from the store when it shows again.
    impl->gc = xcb_generate_id(impl->connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(impl->connection, impl->gc, impl->window, XCB_GC_GRAPHICS_EXPOSURES,
                  &noExposures);
    return std::unique_ptr<X11ImageSender>(new X11ImageSender(std::move(impl)));
}

void X11ImageSender::send(const QImage& store, const QRegion& parts) {
    for (const QRect& part : parts) {
        const QRect inStore = part & store.rect();
        if (!inStore.isEmpty()) {
            impl_->put(store, inStore);
        }
    }
    xcb_flush(impl_->connection);
}

#else

struct X11ImageSender::Impl {};

std::unique_ptr<X11ImageSender> X11ImageSender::forWindow(QWindow&) {
    return nullptr;
}
void X11ImageSender::send(const QImage&, const QRegion&) {}

#endif

X11ImageSender::X11ImageSender(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11ImageSender::~X11ImageSender() = default;

}  // namespace zanto::platform::desktop
