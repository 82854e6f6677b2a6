/*
 * Bounds the wait of GLib's default context with a custom source holding one deadline. GLib asks
 * prepare for a poll timeout, asks check after the poll, and calls dispatch once the deadline has
 * passed, which clears it. Without GLib, the factory returns null and the methods do nothing.
 */
#include "platform/desktop/glib_deadline.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#if defined(ZANTO_HAVE_GLIB)
#include <glib.h>
#endif

namespace zanto::platform::desktop {

#if defined(ZANTO_HAVE_GLIB)

// GLib allocates this and hands back a GSource pointer, so base must stay the first member for the
// casts to hold.
struct GlibDeadline::Source {
    GSource base;
    gint64 deadlineUs;  // on GLib's monotonic clock; negative: none
};

namespace {

gboolean prepare(GSource* base, gint* timeout) {
    const auto* source = reinterpret_cast<GlibDeadline::Source*>(base);
    if (source->deadlineUs < 0) {
        *timeout = -1;
        return FALSE;
    }
    // With 1,500 microseconds left, the timeout becomes (1500 + 999) / 1000 = 2 ms.
    const gint64 leftUs = source->deadlineUs - g_source_get_time(base);
    if (leftUs <= 0) {
        *timeout = 0;
        return TRUE;
    }
    // Rounded up: a wait never ends before its deadline.
    *timeout = static_cast<gint>(std::min<gint64>((leftUs + 999) / 1000, G_MAXINT));
    return FALSE;
}

gboolean check(GSource* base) {
    const auto* source = reinterpret_cast<GlibDeadline::Source*>(base);
    return source->deadlineUs >= 0 && g_source_get_time(base) >= source->deadlineUs;
}

gboolean dispatch(GSource* base, GSourceFunc, gpointer) {
    // Dispatching is what ends the wait; the deadline is spent.
    reinterpret_cast<GlibDeadline::Source*>(base)->deadlineUs = -1;
    // Keeps the source attached, so a later endWaitIn() can use it again.
    return G_SOURCE_CONTINUE;
}

GSourceFuncs deadlineFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

bool qtEventLoopIsGlibs() {
    // Qt's loop of the main thread runs GLib's default context.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib") &&
           QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::unique_ptr<GlibDeadline> GlibDeadline::forQtEventLoop() {
    if (!qtEventLoopIsGlibs()) {
        return nullptr;
    }
    GSource* base = g_source_new(&deadlineFuncs, sizeof(Source));
    auto* source = reinterpret_cast<Source*>(base);
    // Set before attaching: g_source_new zeroes the memory, and a deadline of 0 would count as
    // already passed.
    source->deadlineUs = -1;
    g_source_attach(base, g_main_context_default());
    return std::unique_ptr<GlibDeadline>(new GlibDeadline(source));
}

GlibDeadline::GlibDeadline(Source* source) : source_(source) {}

GlibDeadline::~GlibDeadline() {
    // Destroying detaches the source from the context; the unref then gives back the reference
    // held since g_source_new.
    g_source_destroy(&source_->base);
    g_source_unref(&source_->base);
}

void GlibDeadline::endWaitIn(std::int64_t milliseconds) {
    // Replaces any earlier deadline, on the same monotonic clock that g_source_get_time reads.
    source_->deadlineUs = g_get_monotonic_time() + milliseconds * 1000;
}

void GlibDeadline::clear() {
    source_->deadlineUs = -1;
}

#else

bool qtEventLoopIsGlibs() {
    return false;
}

struct GlibDeadline::Source {};

std::unique_ptr<GlibDeadline> GlibDeadline::forQtEventLoop() {
    return nullptr;
}
GlibDeadline::GlibDeadline(Source* source) : source_(source) {}
GlibDeadline::~GlibDeadline() = default;
void GlibDeadline::endWaitIn(std::int64_t) {}
void GlibDeadline::clear() {}

#endif

}  // namespace zanto::platform::desktop
