/*
 * Runs a stored function from GLib's default context, by way of a source that reports itself ready
 * while a flag is set. Arming sets the flag, prepare and check read it, and dispatch clears it and
 * makes the call. Without GLib, the factory returns null.
 */
#include "platform/desktop/glib_next_pass.h"

#include <utility>

#include "platform/desktop/glib_deadline.h"

#if defined(ZANTO_HAVE_GLIB)
#include <glib.h>
#endif

namespace zanto::platform::desktop {

#if defined(ZANTO_HAVE_GLIB)

struct GlibNextPass::Source {
    GSource base;
    bool armed;
    const std::function<void()>* call;  // the owner's: GLib allocates the source itself
};

namespace {

gboolean prepare(GSource* base, gint* timeout) {
    // Armed, the timeout of 0 keeps the poll from blocking; otherwise -1 sets no limit on it.
    const bool armed = reinterpret_cast<GlibNextPass::Source*>(base)->armed;
    *timeout = armed ? 0 : -1;
    return armed ? TRUE : FALSE;
}

gboolean check(GSource* base) {
    return reinterpret_cast<GlibNextPass::Source*>(base)->armed ? TRUE : FALSE;
}

gboolean dispatch(GSource* base, GSourceFunc, gpointer) {
    auto* source = reinterpret_cast<GlibNextPass::Source*>(base);
    // Cleared before the call, so that the function can arm the source again for another pass.
    source->armed = false;
    (*source->call)();
    return G_SOURCE_CONTINUE;
}

GSourceFuncs nextPassFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

std::unique_ptr<GlibNextPass> GlibNextPass::forQtEventLoop(std::function<void()> call) {
    if (!qtEventLoopIsGlibs()) {
        return nullptr;
    }
    std::unique_ptr<GlibNextPass> pass(new GlibNextPass(std::move(call)));
    GSource* base = g_source_new(&nextPassFuncs, sizeof(Source));
    pass->source_ = reinterpret_cast<Source*>(base);
    pass->source_->armed = false;
    // Points into the heap object that the unique_ptr owns, so the address holds when the pointer
    // is moved. Flag and pointer are both set before the source is attached.
    pass->source_->call = &pass->call_;
    g_source_attach(base, g_main_context_default());
    return pass;
}

GlibNextPass::GlibNextPass(std::function<void()> call) : call_(std::move(call)) {}

GlibNextPass::~GlibNextPass() {
    // Detaches the source before call_ goes away, since the source holds a pointer to it.
    g_source_destroy(&source_->base);
    g_source_unref(&source_->base);
}

void GlibNextPass::arm() {
    source_->armed = true;
}

void GlibNextPass::disarm() {
    source_->armed = false;
}

bool GlibNextPass::armed() const {
    return source_->armed;
}

#else

struct GlibNextPass::Source {};

std::unique_ptr<GlibNextPass> GlibNextPass::forQtEventLoop(std::function<void()>) {
    return nullptr;
}
GlibNextPass::GlibNextPass(std::function<void()> call) : call_(std::move(call)) {}
GlibNextPass::~GlibNextPass() = default;
void GlibNextPass::arm() {}
void GlibNextPass::disarm() {}
bool GlibNextPass::armed() const {
    return false;
}

#endif

}  // namespace zanto::platform::desktop
