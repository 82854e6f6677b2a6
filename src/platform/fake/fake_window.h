#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/native_window.h"

namespace zanto::platform {
class Clock;
}

namespace zanto::platform::fake {

// What happened to one window, kept by the backend after the window is gone. Times are the
// virtual clock's milliseconds, -1 for not yet.
struct WindowRecord {
    struct OpacityStep {
        std::int64_t atMs = 0;
        int alpha = 0;
        friend bool operator==(const OpacityStep&, const OpacityStep&) = default;
    };
    WindowId id = 0;
    WindowTemplate layout;
    std::optional<PixelSize> bitmap;  // the background bitmap as read, when the window has one
    std::int64_t createdMs = -1;
    std::int64_t shownMs = -1;
    std::int64_t destroyedMs = -1;
    std::vector<OpacityStep> opacity;
};

// An in-memory window whose controls keep their state, as native controls do:
// - an edit control with esUppercase turns whatever enters it into capitals, counts displayed
//   lines with wrapping at a fixed column count and scrolls by whole lines;
// - a list box keeps its items and selection;
// - a panel keeps the last picture presented on it until the window repaints.
// Defined by concern, as every backend's window is: fake_window.cpp (building and control
// access), fake_keys.cpp, fake_panels.cpp, fake_list.cpp and fake_edit.cpp; it has no native
// events of its own (its input is scripted through FakeBackend).
class FakeWindow final : public NativeWindow {
  public:
    static constexpr int editColumns = 40;

    FakeWindow(WindowId id, WindowTemplate layout, std::function<void(FakeWindow*)> onGone);
    ~FakeWindow() override;

    std::string text(int control) const override;
    void setText(int control, std::string_view text) override;
    void appendText(int control, std::string_view text) override;
    std::string lastLines(int control, int count) const override;
    void replaceLines(int control, int fromEnd, int count, std::string_view text) override;
    bool checked(int control) const override;
    void setChecked(int control, bool checked) override;
    int focus() const override { return focus_; }
    void setFocus(int control) override { focus_ = control; }
    int lineCount(int control) const override;
    int firstVisibleLine(int control) const override;
    void scrollLines(int control, int lines) override;
    void addItem(int control, std::string_view item) override;
    void setItems(int control, std::shared_ptr<const ItemList> items) override;
    int itemCount(int control) const override;
    std::string item(int control, int index) const override;
    void selectItem(int control, int index) override;
    int selectedItem(int control) const override;
    void setFont(int control, const Font& font) override;
    Font font(int control) const override;
    DialogSize controlSize(int control) const override;
    void present(int control, const Picture& picture, const PictureRect& changed) override;
    void show() override;
    void activate() override;
    void setOpacity(int alpha) override;
    void setReadOnly(int control, bool readOnly) override;
    void setTextColour(int control, Rgb colour) override;
    void repaintNow() override;
    void deliverKey(int control, const Message& key) override;

    // What a test looks at.
    WindowId id() const { return id_; }
    const WindowTemplate& layout() const { return layout_; }
    bool visible() const { return visible_; }
    // The picture a panel shows now; empty when it shows its own blank content.
    const Picture& shownPicture(int control) const;
    int presentCount(int control) const;
    int repaintCount() const { return repaints_; }
    bool readOnly(int control) const;
    // The table's colour until the program sets one.
    std::optional<Rgb> textColour(int control) const;
    // Times in the record come from this clock (none: they stay -1).
    void keepTimesBy(const Clock* clock);
    // Activations are numbered from this counter, shared by the backend's windows: the window
    // activated last takes the keys.
    void countActivationsBy(std::uint64_t* counter) { activations_ = counter; }
    std::uint64_t activatedAs() const { return activatedAs_; }
    WindowRecord& record() { return record_; }
    const WindowRecord& record() const { return record_; }

  private:
    struct ControlState {
        std::string text;
        bool checked = false;
        ListItems items;
        int selected = -1;
        int firstVisible = 0;
        Font font;
        Picture picture;
        int presents = 0;
        bool readOnly = false;
        std::optional<Rgb> textColour;
    };

    ControlState& state(int control) { return controls_[control]; }
    const ControlState* find(int control) const;
    bool isUppercaseEdit(int control) const;
    std::int64_t now() const;

    WindowId id_;
    WindowTemplate layout_;
    std::function<void(FakeWindow*)> onGone_;
    std::map<int, ControlState> controls_;
    int focus_ = 0;
    bool visible_ = false;
    int repaints_ = 0;
    std::uint64_t* activations_ = nullptr;
    std::uint64_t activatedAs_ = 0;
    const Clock* clock_ = nullptr;
    WindowRecord record_;
};

}  // namespace zanto::platform::fake
