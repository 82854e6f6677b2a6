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
#if __has_include(<xcb/shm.h>) && defined(ZANTO_HAVE_XCB_SHM)
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#define ZANTO_X11_SHARED_PIXELS 1
#endif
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

#if defined(ZANTO_X11_SHARED_PIXELS)

// Memory shared with the X server, from which it takes the parts' pixels: a frame is then a few
// small requests in one write, not its pixels through the socket. Parts are written one after
// another; when the memory is used up, the server is made to catch up (one round trip) before
// it is written from the start again, so nothing is overwritten that the server may still read.
class SharedPixels {
  public:
    // None where the server cannot share memory with this program (an older or a remote one).
    static std::unique_ptr<SharedPixels> attach(xcb_connection_t* connection, std::size_t size) {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(connection, &xcb_shm_id);
        if (extension == nullptr || !extension->present) {
            return nullptr;
        }
        xcb_shm_query_version_reply_t* version =
            xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
        // Memory passed as a file descriptor came with version 1.2.
        const bool passesMemory =
            version != nullptr && (version->major_version > 1 ||
                                   (version->major_version == 1 && version->minor_version >= 2));
        std::free(version);
        if (!passesMemory) {
            return nullptr;
        }
        const int fd = memfd_create("zanto-panels", MFD_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        void* memory = ftruncate(fd, static_cast<off_t>(size)) == 0
                           ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                           : MAP_FAILED;
        if (memory == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        const xcb_shm_seg_t segment = xcb_generate_id(connection);
        // The request takes the descriptor along and closes it here.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_shm_attach_fd_checked(connection, segment, fd, /*read_only=*/1));
        if (error != nullptr) {
            std::free(error);
            munmap(memory, size);
            return nullptr;
        }
        return std::unique_ptr<SharedPixels>(
            new SharedPixels(connection, segment, static_cast<std::uint8_t*>(memory), size));
    }

    ~SharedPixels() {
        if (qGuiApp != nullptr) {
            xcb_shm_detach(connection_, segment_);
            xcb_flush(connection_);
        }
        munmap(memory_, size_);
    }
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;

    xcb_shm_seg_t segment() const { return segment_; }

    // Room for `bytes` that the server no longer reads, at `offset` in the memory; none for a
    // part larger than all of it.
    std::uint8_t* take(std::size_t bytes, std::uint32_t& offset) {
        if (bytes > size_) {
            return nullptr;
        }
        if (used_ + bytes > size_) {
            // The reply comes after every request sent before it is done.
            std::free(
                xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            used_ = 0;
        }
        offset = static_cast<std::uint32_t>(used_);
        used_ += bytes;
        return memory_ + offset;
    }

  private:
    SharedPixels(xcb_connection_t* connection, xcb_shm_seg_t segment, std::uint8_t* memory,
                 std::size_t size)
        : connection_(connection), segment_(segment), memory_(memory), size_(size) {}

    xcb_connection_t* connection_;
    xcb_shm_seg_t segment_;
    std::uint8_t* memory_;
    std::size_t size_;
    std::size_t used_ = 0;
};

// Some forty frames of ten running times between two catch-ups.
constexpr std::size_t sharedPixelsBytes = std::size_t{1} << 20;

#endif

// Copies a part's rows one after another.
void copyRows(const QImage& store, const QRect& part, std::uint8_t* to) {
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::memcpy(to, store.constScanLine(y) + std::size_t{4} * part.left(), rowBytes);
        to += rowBytes;
    }
}

}  // namespace

struct X11ImageSender::Impl {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    std::size_t maxRequestBytes = 0;
    std::vector<std::uint8_t> rows;  // one part's rows, one after another
#if defined(ZANTO_X11_SHARED_PIXELS)
    std::unique_ptr<SharedPixels> shared;
#endif

    ~Impl() {
        if (gc != 0 && qGuiApp != nullptr) {
            xcb_free_gc(connection, gc);
            xcb_flush(connection);
        }
    }

    void put(const QImage& store, const QRect& part) {
#if defined(ZANTO_X11_SHARED_PIXELS)
        std::uint32_t offset = 0;
        const std::size_t bytes = static_cast<std::size_t>(part.width()) * part.height() * 4;
        if (std::uint8_t* room = shared ? shared->take(bytes, offset) : nullptr) {
            copyRows(store, part, room);
            const auto width = static_cast<std::uint16_t>(part.width());
            const auto height = static_cast<std::uint16_t>(part.height());
            xcb_shm_put_image(
                connection, window, gc, width, height, 0, 0, width, height,
                static_cast<std::int16_t>(part.left()), static_cast<std::int16_t>(part.top()),
                depth, XCB_IMAGE_FORMAT_Z_PIXMAP, /*send_event=*/0, shared->segment(), offset);
            return;
        }
#endif
        const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
        const int rowsPerPut = static_cast<int>(std::max<std::size_t>(
            1, (maxRequestBytes - sizeof(xcb_put_image_request_t)) / rowBytes));
        for (int top = part.top(); top <= part.bottom(); top += rowsPerPut) {
            const QRect chunk(part.left(), top, part.width(),
                              std::min(rowsPerPut, part.bottom() + 1 - top));
            rows.resize(rowBytes * static_cast<std::size_t>(chunk.height()));
            copyRows(store, chunk, rows.data());
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc,
                          static_cast<std::uint16_t>(chunk.width()),
                          static_cast<std::uint16_t>(chunk.height()),
                          static_cast<std::int16_t>(chunk.left()),
                          static_cast<std::int16_t>(chunk.top()), 0, depth,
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
#if defined(ZANTO_X11_SHARED_PIXELS)
    impl->shared = SharedPixels::attach(impl->connection, sharedPixelsBytes);
#endif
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
