/*
 * Pins what a key press does in a dialog, without opening a window. keyboardLayout builds a small
 * template with one control of each kind that matters, and decideKey turns the focused control,
 * the key and its modifiers into a KeyDecision. mnemonicOf, which finds the letter a button's text
 * marks with an ampersand, is checked on its own.
 */
#include "platform/dialog_keys.h"

#include <gtest/gtest.h>

namespace zanto::platform {
namespace {

// The rectangles are all alike because no expected decision depends on one. 208 is the default
// push button and has no letter, so Enter can reach it from other controls but a letter cannot;
// 206 is a check box that looks like a button, and has a letter but is not clicked by Enter.
WindowTemplate keyboardLayout() {
    WindowTemplate layout;
    layout.controls = {
        {201, ControlClass::Button, "&V\r\nvia", 0, 0, 10, 10, style::bsPushButton},
        {203, ControlClass::Button, "&S (spazio)\r\nstop", 0, 0, 10, 10, style::bsPushButton},
        {204, ControlClass::Button, "&T\r\ntutti", 0, 0, 10, 10, style::bsPushButton},
        {206, ControlClass::Button, "&B\r\nbeep", 0, 0, 10, 10,
         style::bsAutoCheckBox | style::bsPushLike},
        {208, ControlClass::Button, "Info", 0, 0, 10, 10, style::bsDefPushButton},
        {400, ControlClass::Edit, "", 0, 0, 10, 10, style::esMultiline | style::esWantReturn},
        {410, ControlClass::ListBox, "", 0, 0, 10, 10, style::lbsNotify},
        {999, ControlClass::Static, "", 0, 0, 10, 10, 0},
    };
    // The control that Esc gives the focus to from the log box and the list.
    layout.keyboardHome = 203;
    return layout;
}

// In the expected decisions Click names the button to press, which need not be the focused one,
// Deliver names the focused control, Focus the one the keyboard moves to, and Swallow carries 0. A
// letter means a command on a button but text in the log box, so the same 'T' clicks 204 from 203
// and is typed in 400.
TEST(DialogKeys, DecidesEveryRuleOfTheKeyboard) {
    using O = KeyDecision::Outcome;
    const KeyParams plain{};
    // The second value is Alt and the third a key repeating while held; the fifth is Ctrl and the
    // sixth a system key.
    const KeyParams alt{0, true, false, 0};
    const KeyParams repeat{0, false, true, 0};
    const KeyParams ctrl{0, false, false, 0, true};
    // Windows reports AltGr as Ctrl and Alt together, so a letter with both may be a character
    // being typed. It must not click a button as Alt alone does.
    const KeyParams ctrlAlt{0, true, false, 0, true};
    const KeyParams system{0, false, false, 0, false, true};
    struct Row {
        const char* what;
        int focus;
        unsigned key;
        KeyParams params;
        KeyDecision expected;
    } rows[] = {
        {"letter on a button clicks its button", 203, 'T', plain, {O::Click, 204}},
        {"letter on the check box", 206, 'V', plain, {O::Click, 201}},
        {"unknown letter on a button does nothing", 203, 'Q', plain, {O::Swallow, 0}},
        {"letter in the log box is typed", 400, 'T', plain, {O::Deliver, 400}},
        {"alt letter from the log box", 400, 'T', alt, {O::Click, 204}},
        {"alt letter from the list", 410, 'S', alt, {O::Click, 203}},
        {"alt unknown letter", 400, 'Q', alt, {O::Swallow, 0}},
        {"space clicks the focused button", 201, vk::space, plain, {O::Click, 201}},
        {"space clicks the check box", 206, vk::space, plain, {O::Click, 206}},
        {"space in the log box is typed", 400, vk::space, plain, {O::Deliver, 400}},
        {"enter in the log box is a new line", 400, vk::enter, plain, {O::Deliver, 400}},
        {"enter on a push button clicks it", 203, vk::enter, plain, {O::Click, 203}},
        {"enter on the check box clicks the default", 206, vk::enter, plain, {O::Click, 208}},
        {"enter in the list clicks the default", 410, vk::enter, plain, {O::Click, 208}},
        {"a repeating letter gives no second command", 203, 'S', repeat, {O::Swallow, 0}},
        {"a repeating space gives no second command", 203, vk::space, repeat, {O::Swallow, 0}},
        {"a repeating letter in the log box types on", 400, 'S', repeat, {O::Deliver, 400}},
        {"digits are letters too", 203, '5', plain, {O::Swallow, 0}},
        {"no focus: letters still click", 0, 'V', plain, {O::Click, 201}},
        {"ctrl letter on a button clicks nothing", 203, 'S', ctrl, {O::Swallow, 0}},
        {"ctrl letter of another button", 203, 'V', ctrl, {O::Swallow, 0}},
        {"ctrl alt letter clicks nothing", 203, 'T', ctrlAlt, {O::Swallow, 0}},
        {"ctrl letter goes to the list", 410, 'V', ctrlAlt, {O::Deliver, 410}},
        {"system key letter clicks nothing", 206, 'V', system, {O::Swallow, 0}},
        {"ctrl letter goes to the log box", 400, 'V', ctrl, {O::Deliver, 400}},
        {"ctrl alt letter goes to the log box", 400, 'A', ctrlAlt, {O::Deliver, 400}},
        {"system key letter goes to the log box", 400, 'C', system, {O::Deliver, 400}},
        {"ctrl space still clicks the focused button", 203, vk::space, ctrl, {O::Click, 203}},
        {"esc in the log box gives the keyboard home", 400, vk::escape, plain, {O::Focus, 203}},
        {"esc in the list gives the keyboard home", 410, vk::escape, plain, {O::Focus, 203}},
        {"a repeating esc only moves the keyboard", 400, vk::escape, repeat, {O::Focus, 203}},
        {"esc on a button is the button's", 201, vk::escape, plain, {O::Deliver, 201}},
        {"tab on a button moves nothing", 201, vk::tab, plain, {O::Deliver, 201}},
        {"tab in the log box is the box's", 400, vk::tab, plain, {O::Deliver, 400}},
    };
    const WindowTemplate layout = keyboardLayout();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A held key must not give a command twice, so repeats of letters and space on a button
        // are swallowed. Typing in the log box goes on repeating, and a repeated Esc is harmless
        // because it just sets the focus again.
        EXPECT_EQ(decideKey(layout, row.focus, row.key, row.params), row.expected);
    }
}

TEST(DialogKeys, WithoutAKeyboardHomeEscIsTheControlsOwn) {
    WindowTemplate layout = keyboardLayout();
    // Zero stands for no home. With 203 there, the same key on the same two controls gives Focus;
    // without it there is nowhere to go, and the control gets its Esc.
    layout.keyboardHome = 0;
    for (int focus : {400, 410}) {
        SCOPED_TRACE(focus);
        EXPECT_EQ(decideKey(layout, focus, vk::escape, {}),
                  (KeyDecision{KeyDecision::Outcome::Deliver, focus}));
    }
}

// The letter comes back as a capital whatever the text has: "fi&ne" gives 'N'. A doubled ampersand
// is a literal one and is passed over, so "R&&D &x" gives 'X' and not 'D'. Text without a marked
// letter, or with an ampersand at its very end, gives 0.
TEST(DialogKeys, MnemonicIsTheLetterAfterASingleAmpersand) {
    EXPECT_EQ(mnemonicOf("&A\r\nazzera"), 'A');
    EXPECT_EQ(mnemonicOf("fi&ne"), 'N');
    EXPECT_EQ(mnemonicOf("R&&D &x"), 'X');
    EXPECT_EQ(mnemonicOf("Info"), 0);
    EXPECT_EQ(mnemonicOf("trailing&"), 0);
}

}  // namespace
}  // namespace zanto::platform
