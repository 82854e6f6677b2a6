/*
 * Builds a top-level Qt window from a table of controls and lets the program reach each control by
 * its number. The constructor runs build(), which makes the client area, then a widget and a
 * record for each table entry, then sets the stacking order and the place on the screen. The kind
 * pointer set in a record (button, label, edit or list) tells the accessors further down which
 * widget to talk to; for an unknown number the setters do nothing and the getters return an empty
 * or zero value. Clicks go the other way, through signalContext_ to the input sink, which is why
 * that object has to go before the widgets do.
 */
#include "platform/desktop/desktop_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "platform/desktop/backdrop_widget.h"
#include "platform/desktop/desktop_window_parts.h"
#include "platform/desktop/qt_fonts.h"
#include "platform/desktop/refresh_pacer.h"
#include "platform/desktop/text_1252.h"
#include "platform/windows1252.h"

namespace zanto::platform::desktop {

namespace {

// The thin frame of a popup window with a dialog frame and no caption, around its client area.
constexpr int dialogFramePixels = 3;

constexpr Rgb dialogFrameColour{212, 208, 200};

QColor toQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Without a colour the widget keeps its palette. Otherwise a copy is changed in one role and set
// back, so colours given earlier to other roles stay.
void setColour(QWidget& widget, QPalette::ColorRole role, const std::optional<Rgb>& colour) {
    if (colour) {
        QPalette palette = widget.palette();
        palette.setColor(role, toQColor(*colour));
        widget.setPalette(palette);
    }
}

Qt::WindowFlags windowFlagsOf(const WindowTemplate& layout) {
    Qt::WindowFlags flags = Qt::Window;
    // Compared with the whole mask: where caption is made of several bits, one of them alone does
    // not make a captioned window.
    if ((layout.style & style::caption) == style::caption) {
        // A caption with a minimise box at most: no close box and no system menu.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (layout.style & style::minimizeBox) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
    } else {
        // The window system draws no border here; buildClientArea() adds the thin one where the
        // template asks for it.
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

// input, counters and heldKeys are kept by reference and must outlive the window. build() comes
// last because it connects signals to signalContext_ and reads the copied layout_.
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
    // Told first, while the records and widgets are still whole.
    if (onGone_) {
        onGone_(this);
    }
    // Deleting the context object drops the button connections. top_ and its buttons live on for a
    // while, and a late click must not call into a window that is gone.
    signalContext_.reset();
    pacer_.reset();
    keys_.clear();
    // Frees the records only; the widgets are children of top_ and are deleted with it.
    controls_.clear();
    // deleteLater() takes effect only in a later turn of the event loop, and until then the window
    // would stay on the screen.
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
    // In a framed window buildClientArea() replaces this with the frame's colour, so it has to run
    // after this line.
    setColour(*top_, QPalette::Window, layout_.background);
    if (layout_.exStyle & style::exNoActivate) {
        top_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // Sets client_, the parent of every control made below.
    buildClientArea();

    for (const ControlTemplate& t : layout_.controls) {
        auto control = std::make_unique<Control>();
        // Points into layout_, the window's own copy, so the control table must not change while
        // the window lives.
        control->layout = &t;
        const QString caption = toQString(t.caption);
        switch (t.kind) {
            case ControlClass::Button: {
                auto* button = new CaptionButton(caption, client_);
                // The type is a number held in the masked bits, not a set of flags, so it is
                // compared for equality.
                const auto type = t.style & style::bsTypeMask;
                button->setCheckable(type == style::bsAutoCheckBox);
                button->setAutoDefault(false);
                button->setDefault(type == style::bsDefPushButton);
                // Focus comes by a click or by setFocus(); Qt's own Tab order passes the control
                // by.
                button->setFocusPolicy(Qt::ClickFocus);
                const int id = t.id;
                // Qt has already flipped a check button when this arrives.
                QObject::connect(
                    button, &QAbstractButton::clicked, signalContext_.get(), [this, id] {
                        // The stamp is used up: the exchange passes on the time of the latest
                        // mouse release and leaves unstamped behind, so a later click without a
                        // release does not carry an old time.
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
                // Breaks between words where it can, and inside a word only when that word is
                // wider than the line.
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
                // A view does not take ownership of its model or delegate, so both get the list as
                // parent and are deleted with it.
                control->items = new ListModel(list);
                list->setModel(control->items);
                list->setItemDelegate(new ListRowDelegate(list));
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                // The view measures one row and uses that size for the rest, which keeps long
                // lists quick but needs a delegate that gives all rows the same height.
                list->setUniformItemSizes(true);
                // Long items are cut at the edge, as a list box does, not shortened with "...".
                list->setTextElideMode(Qt::ElideNone);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                list->setFocusPolicy(Qt::ClickFocus);
                if (t.style & style::lbsNoSelect) {
                    // A list to read: a click selects nothing and leaves the keyboard where it is.
                    list->setSelectionMode(QAbstractItemView::NoSelection);
                    list->setFocusPolicy(Qt::NoFocus);
                }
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
        // Numbers should be unique in the table: a repeated one replaces the earlier record, whose
        // widget stays in the window but can no longer be reached.
        controls_[t.id] = std::move(control);
    }
    // Earlier controls lie above later ones.
    for (auto it = layout_.controls.rbegin(); it != layout_.controls.rend(); ++it) {
        // raise() puts a widget above its siblings, so the last one raised is on top: controls 1,
        // 2, 3 are raised as 3, 2, 1.
        controls_.at(it->id)->widget->raise();
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // In an area of 1920 by 1080 at the origin, center() is (959, 539), so a window of 400 by
        // 300 goes to (759, 389).
        QPoint at = area.center() - QPoint(top_->width() / 2, top_->height() / 2);
        if (layout_.placement != WindowTemplate::Placement::centre) {
            // Only the horizontal place changes; the window stays centred in height.
            at.setX(placedLeft(layout_.placement, top_->width(), dialogToPixelsX(layout_.pairWidth),
                               area.left(), area.width()));
        }
        top_->move(at);
    }
}

void DesktopWindow::buildClientArea() {
    const QSize client(dialogToPixelsX(layout_.width), dialogToPixelsY(layout_.height));
    // With neither frame nor picture no extra widget is needed, and the controls lie directly on
    // the top widget.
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
        // The backdrop lies over everything inside the border, so this colour shows only there.
        setColour(*top_, QPalette::Window, dialogFrameColour);
    }
    auto* backdrop = new BackdropWidget(std::move(picture), top_);
    backdrop->setObjectName(QStringLiteral("client"));
    setColour(*backdrop, QPalette::Window, layout_.background);
    backdrop->setGeometry(frame, frame, client.width(), client.height());
    client_ = backdrop;
    // A client area of 300 by 200 with a frame of 3 gives a window of 306 by 206, the backdrop
    // starting at (3, 3).
    top_->setFixedSize(client.width() + 2 * frame, client.height() + 2 * frame);
}

// The record still belongs to the map; callers must check for null, which means there is no such
// control.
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

// Climbs through the parents, so an inner widget such as an edit's viewport counts as its control.
// 0 means that no control was met before top_ or the end of the chain.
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
    // Only a list is left here, as build() sets one kind pointer in each record.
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
        // Capitals are made before the conversion to QString; an uppercase edit also applies its
        // own in setWholeText().
        const bool upper = (c->layout->style & style::esUppercase) != 0;
        c->edit->setWholeText(toQString(upper ? toUpper1252(text) : std::string(text)));
    } else {
        c->caption = text;
    }
}

bool DesktopWindow::checked(int control) const {
    const Control* c = find(control);
    return c && c->button && c->button->isChecked();
}

// Qt sends clicked() only for a user's click or a click() call, so a change made here is not
// reported to the input sink. A button that is not checkable ignores it.
void DesktopWindow::setChecked(int control, bool checked) {
    if (Control* c = find(control); c && c->button) {
        c->button->setChecked(checked);
    }
}

// focusWidget() remembers the control last focused in this window even while another window is
// active; the result is 0 when there is none.
int DesktopWindow::focus() const {
    return controlOf(top_->focusWidget());
}

void DesktopWindow::setFocus(int control) {
    // QWidget::setFocus() does not look at the policy, so without this test a list made with
    // lbsNoSelect could be given the keyboard.
    if (Control* c = find(control); c && c->widget->focusPolicy() != Qt::NoFocus) {
        c->widget->setFocus(Qt::OtherFocusReason);
    }
}

void DesktopWindow::setFont(int control, const Font& font) {
    if (Control* c = find(control)) {
        c->font = font;
        c->widget->setFont(toQFont(font));
    }
}

// Returns what setFont() stored. A control that was never given a font yields a default Font, not
// the dialog font set on the window.
Font DesktopWindow::font(int control) const {
    const Control* c = find(control);
    return c ? c->font : Font{};
}

// The size from the template in dialog units, not the widget's size in pixels.
DialogSize DesktopWindow::controlSize(int control) const {
    const Control* c = find(control);
    return c ? DialogSize{c->layout->width, c->layout->height} : DialogSize{};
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

void DesktopWindow::activate() {
    top_->raise();
    top_->activateWindow();
    // Hands the keyboard back to the control that had it last in this window.
    if (QWidget* focused = top_->focusWidget()) {
        focused->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void DesktopWindow::setTextColour(int control, Rgb colour) {
    if (Control* c = find(control); c && c->label) {
        setColour(*c->label, QPalette::WindowText, colour);
    }
}

void DesktopWindow::setOpacity(int alpha) {
    // Dividing by 255.0 keeps the fraction: 128 becomes about 0.502, where a whole-number division
    // would give 0 for all values below 255.
    top_->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
    // Qt leaves the change in its buffer until something else is sent: with nothing painting
    // (the start splash) a whole fade would reach the screen at once, at its end.
    QGuiApplication::sync();
}

}  // namespace zanto::platform::desktop
