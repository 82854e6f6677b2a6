#include "platform/desktop/desktop_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QWindow>
#include <chrono>
#include <utility>

#include "platform/desktop/backdrop_widget.h"
#include "platform/desktop/caption_button.h"
#include "platform/desktop/edit_control.h"
#include "platform/desktop/event_time.h"
#include "platform/desktop/held_keys.h"
#include "platform/desktop/list_model.h"
#include "platform/desktop/qt_fonts.h"
#include "platform/desktop/refresh_pacer.h"
#include "platform/desktop/static_control.h"
#include "platform/desktop/text_1252.h"
#include "platform/native_keys.h"
#include "platform/windows1252.h"

namespace zanto::platform::desktop {

namespace {

// The thin frame of a popup window with a dialog frame and no caption, around its client area.
constexpr int dialogFramePixels = 3;
constexpr Rgb dialogFrameColour{212, 208, 200};

// When the operator made the input, on the backend's clock (SystemClock: steady milliseconds).
// Elsewhere than on X11 the queue times it as it is posted.
std::int64_t inputTime(const QInputEvent& event) {
    // Only X servers are known to stamp events on the program's own steady clock.
    static const bool serverTimesAreSteady = QGuiApplication::platformName() == u"xcb";
    if (!serverTimesAreSteady) {
        return unstamped;
    }
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    return eventSteadyMs(event.timestamp(), now, serverTimesAreSteady);
}

QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

void setColour(QWidget& widget, QPalette::ColorRole role, const std::optional<Rgb>& colour) {
    if (colour) {
        QPalette palette = widget.palette();
        palette.setColor(role, toQColor(*colour));
        widget.setPalette(palette);
    }
}

// Qt's codes for letters and digits are their ASCII capitals.
constexpr NamedKey namedKeys[] = {
    {Qt::Key_Space, vk::space},    {Qt::Key_Return, vk::enter}, {Qt::Key_Enter, vk::enter},
    {Qt::Key_Backspace, vk::back}, {Qt::Key_F4, vk::f4},
};

unsigned virtualKeyOf(const QKeyEvent& key) {
    return virtualKeyFrom(key.key(), namedKeys);
}

unsigned char characterOf(const QKeyEvent& key) {
    const QString text = key.text();
    return text.size() == 1 ? typedCharacter(toByte1252(text.at(0))) : 0;
}

int qtKeyOf(unsigned virtualKey) {
    return static_cast<int>(nativeKeyFrom(virtualKey, namedKeys, Qt::Key_unknown));
}

Qt::KeyboardModifiers modifiersOf(KeyParams params) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::AltModifier, params.alt);
    modifiers.setFlag(Qt::ControlModifier, params.control);
    modifiers.setFlag(Qt::MetaModifier, params.system);
    return modifiers;
}

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& key) {
    return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                       key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                       key.isAutoRepeat(), key.count());
}

Qt::WindowFlags windowFlagsOf(const WindowTemplate& layout) {
    Qt::WindowFlags flags = Qt::Window;
    if ((layout.style & style::caption) == style::caption) {
        // A caption with a minimise box at most: no close box and no system menu.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (layout.style & style::minimizeBox) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (layout.exStyle & style::exTopmost) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (layout.exStyle & style::exNoActivate) {
        flags |= Qt::WindowDoesNotAcceptFocus;
    }
    return flags;
}

}  // namespace

struct DesktopWindow::Control {
    const ControlTemplate* layout = nullptr;
    QWidget* widget = nullptr;
    CaptionButton* button = nullptr;
    StaticControl* label = nullptr;
    EditControl* edit = nullptr;
    QListView* list = nullptr;
    ListModel* items = nullptr;
    Font font;
    std::string caption;  // list boxes keep their window text here
};

DesktopWindow::DesktopWindow(WindowId id, const WindowTemplate& layout, InputSink& input,
                             ScreenCounters& counters, HeldKeys& heldKeys,
                             std::function<void(DesktopWindow*)> onGone)
    : id_(id),
      layout_(layout),
      input_(input),
      counters_(counters),
      heldKeys_(heldKeys),
      onGone_(std::move(onGone)),
      signalContext_(std::make_unique<QObject>()),
      pacer_(std::make_unique<RefreshPacer>(counters_.panelFlushes, counters_.windowSends)) {
    build();
}

DesktopWindow::~DesktopWindow() {
    if (onGone_) {
        onGone_(this);
    }
    signalContext_.reset();
    pacer_.reset();
    keys_.clear();
    controls_.clear();
    top_->hide();
    // Deleted from the next input pump, outside whatever Qt call may be running now.
    top_->deleteLater();
}

void DesktopWindow::build() {
    top_ = new QWidget(nullptr, windowFlagsOf(layout_));
    top_->setObjectName(QStringLiteral("window%1").arg(id_));
    top_->setWindowTitle(toQString(layout_.caption));
    top_->setFocusPolicy(Qt::NoFocus);
    top_->setFont(dialogFont());
    top_->setAutoFillBackground(true);
    setColour(*top_, QPalette::Window, layout_.background);
    if (layout_.exStyle & style::exNoActivate) {
        top_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    buildClientArea();

    for (const ControlTemplate& t : layout_.controls) {
        auto control = std::make_unique<Control>();
        control->layout = &t;
        const QString caption = toQString(t.caption);
        switch (t.kind) {
            case ControlClass::Button: {
                auto* button = new CaptionButton(caption, client_);
                const auto type = t.style & style::bsTypeMask;
                button->setCheckable(type == style::bsAutoCheckBox);
                button->setAutoDefault(false);
                button->setDefault(type == style::bsDefPushButton);
                button->setFocusPolicy(Qt::ClickFocus);
                const int id = t.id;
                // Qt has already flipped a check button when this arrives.
                QObject::connect(
                    button, &QAbstractButton::clicked, signalContext_.get(), [this, id] {
                        input_.buttonClicked(id_, id, std::exchange(clickTime_, unstamped));
                    });
                control->button = button;
                control->widget = button;
                break;
            }
            case ControlClass::Static: {
                Qt::Alignment alignment =
                    (t.style & style::ssCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
                const bool singleLine = (t.style & style::ssCenterImage) != 0;
                alignment |= singleLine ? Qt::AlignVCenter : Qt::AlignTop;
                auto* label =
                    new StaticControl(alignment, !singleLine, counters_.panelPaints, client_);
                label->setTransparent((t.exStyle & style::exTransparent) != 0);
                label->setText(caption);
                setColour(*label, QPalette::WindowText, t.textColour);
                setColour(*label, QPalette::Window, t.backgroundColour);
                control->label = label;
                control->widget = label;
                break;
            }
            case ControlClass::Edit: {
                auto* edit = new EditControl((t.style & style::esUppercase) != 0, client_);
                const bool multiline = (t.style & style::esMultiline) != 0;
                edit->setLineWrapMode(multiline ? QPlainTextEdit::WidgetWidth
                                                : QPlainTextEdit::NoWrap);
                edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                edit->setVerticalScrollBarPolicy(
                    (t.style & style::vScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setTabChangesFocus(false);
                edit->setFocusPolicy(Qt::ClickFocus);
                setColour(*edit, QPalette::Text, t.textColour);
                setColour(*edit, QPalette::Base, t.backgroundColour);
                edit->setWholeText(caption);
                control->edit = edit;
                control->widget = edit;
                break;
            }
            case ControlClass::ListBox: {
                auto* list = new QListView(client_);
                control->items = new ListModel(list);
                list->setModel(control->items);
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                list->setUniformItemSizes(true);
                // Long items are cut at the edge, as a list box does, not shortened with "...".
                list->setTextElideMode(Qt::ElideNone);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                list->setFocusPolicy(Qt::ClickFocus);
                setColour(*list, QPalette::Text, t.textColour);
                setColour(*list, QPalette::Base, t.backgroundColour);
                control->caption = t.caption;
                control->list = list;
                control->widget = list;
                break;
            }
        }
        control->widget->setObjectName(QString::number(t.id));
        control->widget->setGeometry(dialogToPixelsX(t.x), dialogToPixelsY(t.y),
                                     dialogToPixelsX(t.width), dialogToPixelsY(t.height));
        if (control->edit != nullptr) {
            // Qt holds back the resize events of hidden widgets, and with them the wrapping
            // width; line counts are asked for before the window shows. The first event
            // places the viewport, the second lays the text out at the viewport's width.
            QResizeEvent resize(control->edit->size(), QSize());
            QCoreApplication::sendEvent(control->edit, &resize);
            QResizeEvent viewportResize(control->edit->viewport()->size(), QSize());
            QCoreApplication::sendEvent(control->edit->viewport(), &viewportResize);
        }
        controls_[t.id] = std::move(control);
    }
    // Earlier controls lie above later ones.
    for (auto it = layout_.controls.rbegin(); it != layout_.controls.rend(); ++it) {
        controls_.at(it->id)->widget->raise();
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        top_->move(area.center() - QPoint(top_->width() / 2, top_->height() / 2));
    }
}

void DesktopWindow::buildClientArea() {
    const QSize client(dialogToPixelsX(layout_.width), dialogToPixelsY(layout_.height));
    if (!framed(layout_) && layout_.backgroundBitmap.empty()) {
        client_ = top_;
        top_->setFixedSize(client);
        return;
    }
    QImage picture;
    if (!layout_.backgroundBitmap.empty()) {
        // A file name, unlike the texts, is in the file system's own encoding.
        QImageReader reader(QFile::decodeName(QByteArray::fromStdString(layout_.backgroundBitmap)),
                            "bmp");
        picture = reader.read();  // a null image when it cannot be read: no picture
    }
    const int frame = framed(layout_) ? dialogFramePixels : 0;
    if (frame > 0) {
        setColour(*top_, QPalette::Window, dialogFrameColour);
    }
    auto* backdrop = new BackdropWidget(std::move(picture), top_);
    backdrop->setObjectName(QStringLiteral("client"));
    setColour(*backdrop, QPalette::Window, layout_.background);
    backdrop->setGeometry(frame, frame, client.width(), client.height());
    client_ = backdrop;
    top_->setFixedSize(client.width() + 2 * frame, client.height() + 2 * frame);
}

DesktopWindow::Control* DesktopWindow::find(int control) {
    auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second.get();
}

const DesktopWindow::Control* DesktopWindow::find(int control) const {
    auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second.get();
}

QWidget* DesktopWindow::controlWidget(int control) const {
    const Control* c = find(control);
    return c ? c->widget : nullptr;
}

int DesktopWindow::controlOf(const QObject* object) const {
    for (; object != nullptr && object != top_; object = object->parent()) {
        for (const auto& [id, control] : controls_) {
            if (control->widget == object) {
                return id;
            }
        }
    }
    return 0;
}

std::string DesktopWindow::text(int control) const {
    const Control* c = find(control);
    if (c == nullptr) {
        return {};
    }
    if (c->button) {
        return fromQString(c->button->caption());
    }
    if (c->label) {
        return fromQString(c->label->text());
    }
    if (c->edit) {
        return fromQString(c->edit->wholeText());
    }
    return c->caption;
}

void DesktopWindow::setText(int control, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr) {
        return;
    }
    if (c->button) {
        c->button->setCaption(toQString(text));
    } else if (c->label) {
        c->label->setText(toQString(text));
    } else if (c->edit) {
        const bool upper = (c->layout->style & style::esUppercase) != 0;
        c->edit->setWholeText(toQString(upper ? toUpper1252(text) : std::string(text)));
    } else {
        c->caption = text;
    }
}

void DesktopWindow::appendText(int control, std::string_view text) {
    Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return;
    }
    const bool upper = (c->layout->style & style::esUppercase) != 0;
    c->edit->appendText(toQString(upper ? toUpper1252(text) : std::string(text)));
}

bool DesktopWindow::checked(int control) const {
    const Control* c = find(control);
    return c && c->button && c->button->isChecked();
}

void DesktopWindow::setChecked(int control, bool checked) {
    if (Control* c = find(control); c && c->button) {
        c->button->setChecked(checked);
    }
}

int DesktopWindow::focus() const {
    return controlOf(top_->focusWidget());
}

void DesktopWindow::setFocus(int control) {
    if (Control* c = find(control); c && c->widget->focusPolicy() != Qt::NoFocus) {
        c->widget->setFocus(Qt::OtherFocusReason);
    }
}

int DesktopWindow::lineCount(int control) const {
    const Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return 0;
    }
    return c->edit->displayedRows();
}

int DesktopWindow::firstVisibleLine(int control) const {
    const Control* c = find(control);
    return (c && c->edit) ? c->edit->verticalScrollBar()->value() : 0;
}

void DesktopWindow::scrollLines(int control, int lines) {
    Control* c = find(control);
    if (c == nullptr || c->edit == nullptr) {
        return;
    }
    // The scroll range follows the rows laid out.
    c->edit->displayedRows();
    QScrollBar* bar = c->edit->verticalScrollBar();
    bar->setValue(bar->value() + lines);
}

void DesktopWindow::addItem(int control, std::string_view item) {
    if (Control* c = find(control); c && c->list) {
        c->items->addItem(item);
    }
}

void DesktopWindow::setItems(int control, std::shared_ptr<const ItemList> items) {
    if (Control* c = find(control); c && c->list) {
        c->items->setItems(std::move(items));
    }
}

int DesktopWindow::itemCount(int control) const {
    const Control* c = find(control);
    return (c && c->list) ? c->items->rowCount() : 0;
}

std::string DesktopWindow::item(int control, int index) const {
    const Control* c = find(control);
    return (c && c->list) ? c->items->item(index) : std::string{};
}

void DesktopWindow::selectItem(int control, int index) {
    Control* c = find(control);
    if (c == nullptr || c->list == nullptr) {
        return;
    }
    if (index < 0 || index >= c->items->rowCount()) {
        c->list->clearSelection();
        c->list->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex row = c->items->index(index);
    c->list->setCurrentIndex(row);
    c->list->scrollTo(row);
}

int DesktopWindow::selectedItem(int control) const {
    const Control* c = find(control);
    if (c == nullptr || c->list == nullptr) {
        return -1;
    }
    const QModelIndexList selected = c->list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void DesktopWindow::setFont(int control, const Font& font) {
    if (Control* c = find(control)) {
        c->font = font;
        c->widget->setFont(toQFont(font));
    }
}

Font DesktopWindow::font(int control) const {
    const Control* c = find(control);
    return c ? c->font : Font{};
}

DialogSize DesktopWindow::controlSize(int control) const {
    const Control* c = find(control);
    return c ? DialogSize{c->layout->width, c->layout->height} : DialogSize{};
}

void DesktopWindow::present(int control, const Picture& picture, const PictureRect& changed) {
    if (Control* c = find(control); c && c->label) {
        ++counters_.presents;
        if (const QRect differs = c->label->setPicture(picture, changed); !differs.isEmpty()) {
            pacer_->schedule(c->label, differs);
        }
    }
}

void DesktopWindow::flushDuePanels() {
    pacer_->flushDue();
}

Picture DesktopWindow::shownPicture(int control) const {
    const Control* c = find(control);
    return (c && c->label) ? c->label->picture() : Picture{};
}

void DesktopWindow::show() {
    top_->show();
    // The selection of a list filled while hidden is brought into view now that it has a size.
    for (auto& [id, c] : controls_) {
        if (c->list && c->list->currentIndex().isValid()) {
            c->list->scrollTo(c->list->currentIndex());
        }
    }
}

void DesktopWindow::setOpacity(int alpha) {
    top_->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
    // Qt leaves the change in its buffer until something else is sent: with nothing painting
    // (the start splash) a whole fade would reach the screen at once, at its end.
    QGuiApplication::sync();
}

void DesktopWindow::setReadOnly(int control, bool readOnly) {
    if (Control* c = find(control); c && c->edit) {
        c->edit->setReadOnly(readOnly);
    }
}

void DesktopWindow::repaintNow() {
    ++counters_.repaints;
    for (auto& [id, c] : controls_) {
        if (c->label) {
            c->label->clearPicture();
        }
    }
    repainting_ = true;
    top_->repaint();
    repainting_ = false;
}

void DesktopWindow::requestPaint() {
    // The forced repaint of the paint handler itself must not ask for another one.
    if (!repainting_) {
        input_.invalidate(id_);
    }
}

void DesktopWindow::deliverKey(int control, const Message& key) {
    Control* c = find(control);
    // Only controls that take characters do anything with a key left to them.
    if (c == nullptr || (c->edit == nullptr && c->list == nullptr)) {
        return;
    }
    const auto params = KeyParams::unpack(key.lParam);
    std::unique_ptr<QKeyEvent> event = keys_.take(params.ticket).value_or(nullptr);
    if (!event) {
        // A key that did not come from Qt: make it from what the message says.
        const QString text =
            params.character != 0 ? QString(fromByte1252(params.character)) : QString();
        event = std::make_unique<QKeyEvent>(QEvent::KeyPress,
                                            qtKeyOf(static_cast<unsigned>(key.wParam)),
                                            modifiersOf(params), text, params.repeat);
    }
    passing_ = event.get();
    QCoreApplication::sendEvent(c->widget, event.get());
    passing_ = nullptr;
}

void DesktopWindow::postKey(QKeyEvent& key) {
    ++counters_.keyPresses;
    const std::uint32_t ticket = keys_.keep(copyOf(key));
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const KeyParams params{characterOf(key),
                           modifiers.testFlag(Qt::AltModifier),
                           heldKeys_.press(keyIdentity(key)),
                           ticket,
                           modifiers.testFlag(Qt::ControlModifier),
                           modifiers.testFlag(Qt::MetaModifier)};
    input_.post(
        Message{id_, focus(), msg::keyDown, virtualKeyOf(key), params.pack(), inputTime(key)});
}

void DesktopWindow::keyReleased(const QKeyEvent& key) {
    if (heldKeys_.release(keyIdentity(key), key.isAutoRepeat())) {
        input_.post(Message{id_, focus(), msg::keyUp, virtualKeyOf(key), 0, inputTime(key)});
    }
}

bool DesktopWindow::owns(const QObject* receiver) const {
    if (receiver == top_) {
        return true;
    }
    if (receiver->isWidgetType()) {
        return static_cast<const QWidget*>(receiver)->window() == top_;
    }
    return receiver == top_->windowHandle();
}

bool DesktopWindow::filter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (event == passing_) {
                return false;
            }
            postKey(*static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyRelease: {
            if (event == passing_) {
                return false;
            }
            // Eaten everywhere: a focused button would click on it.
            keyReleased(*static_cast<QKeyEvent*>(event));
            return true;
        }
        case QEvent::MouseButtonRelease:
            // A button clicks on the release, inside Qt's handling of it: the click's time.
            clickTime_ = inputTime(*static_cast<QInputEvent*>(event));
            return false;
        case QEvent::MouseButtonPress: {
            clickTime_ = unstamped;
            // A framed popup has no controls that take the mouse: a left press anywhere in it,
            // on its labels too, is the window's own. Eaten here, so that it is posted once.
            if (!framed(layout_)) {
                return false;
            }
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) {
                const QPoint at = client_->mapFromGlobal(press->globalPosition().toPoint());
                input_.post(Message{
                    id_, 0, msg::lButtonDown, 1,
                    static_cast<std::intptr_t>((at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16)),
                    inputTime(*press)});
            }
            return true;
        }
        case QEvent::ShortcutOverride:
            // Accepted here, so Qt tries no shortcut: keys act only through the timer's rules.
            event->accept();
            return true;
        case QEvent::Shortcut:
            return true;
        case QEvent::Close:
            if (receiver != top_) {
                return false;
            }
            event->ignore();
            input_.post(Message{id_, 0, msg::sysCommand, scClose, 0});
            return true;
        case QEvent::Show:
            if (receiver == top_) {
                requestPaint();
            }
            return false;
        case QEvent::WindowStateChange:
            if (receiver == top_) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                if ((change->oldState() & Qt::WindowMinimized) &&
                    !(top_->windowState() & Qt::WindowMinimized)) {
                    requestPaint();
                }
            }
            return false;
        case QEvent::Expose:
            if (receiver == top_->windowHandle() && top_->windowHandle()->isExposed()) {
                requestPaint();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace zanto::platform::desktop
