#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/native_window.h"

namespace zanto::platform::fake {

// An in-memory window whose controls keep their state, as native controls do:
// - an edit control with esUppercase turns whatever enters it into capitals, counts displayed
//   lines with wrapping at a fixed column count and scrolls by whole lines;
// - a list box keeps its items and selection;
// - a panel keeps the last picture presented on it until the window repaints.
class FakeWindow final : public NativeWindow {
  public:
    static constexpr int editColumns = 40;

    FakeWindow(WindowId id, WindowTemplate layout, std::function<void(FakeWindow*)> onGone);
    ~FakeWindow() override;

    std::string text(int control) const override;
    void setText(int control, std::string_view text) override;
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
    void present(int control, const Picture& picture) override;
    void show() override { visible_ = true; }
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

  private:
    struct ControlState {
        std::string text;
        bool checked = false;
        std::shared_ptr<const ItemList> handed;  // items handed over at once, before `items`
        std::vector<std::string> items;
        int selected = -1;
        int firstVisible = 0;
        Font font;
        Picture picture;
        int presents = 0;
    };

    ControlState& state(int control) { return controls_[control]; }
    const ControlState* find(int control) const;
    bool isUppercaseEdit(int control) const;
    static int itemCountOf(const ControlState& s);

    WindowId id_;
    WindowTemplate layout_;
    std::function<void(FakeWindow*)> onGone_;
    std::map<int, ControlState> controls_;
    int focus_ = 0;
    bool visible_ = false;
    int repaints_ = 0;
};

}  // namespace zanto::platform::fake
