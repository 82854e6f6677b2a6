#pragma once

#include "platform/messages.h"
#include "platform/window_template.h"

namespace zanto::platform {

// What the dialog keyboard handling makes of a key that went down.
struct KeyDecision {
    enum class Outcome {
        Click,    // click `control` (a command button, the focused button, the default button)
        Deliver,  // leave the key to the focused control (typing, a new line in the log box)
        Swallow,  // consumed without effect (an unknown letter on a button, a repeating command)
        Close,    // ask the window to close, as the system close does (Alt+F4)
        Focus,    // give the keyboard to `control` and do nothing else
    };
    Outcome outcome = Outcome::Swallow;
    int control = 0;

    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// The keyboard letter of a caption: the character after a single '&', in capitals; 0 for none.
char mnemonicOf(const std::string& caption);

// The keyboard rules of the program's windows, the same for every backend:
// - A letter typed with Ctrl or the system key clicks nothing: a control that takes characters
//   gets it (a text box copies, pastes, selects all), elsewhere it is swallowed. An operator's
//   habits (Ctrl+C, Ctrl+S, Ctrl+A) must not start, stop or reset a race.
// - Alt+F4 asks the window to close (where no window manager has taken it already).
// - Alt with a letter clicks the button carrying that letter, from any control.
// - Esc in a control that takes characters gives the keyboard to the window's keyboard home,
//   where there is one, without clicking it.
// - Without Alt, a control that takes characters (an edit control, a list box) gets the key.
// - Otherwise a letter alone clicks the button carrying it, space clicks the focused button,
//   Enter clicks the focused push button or else the default push button.
// A command acts when the key goes down, once per press: auto-repeats of a held key give none.
KeyDecision decideKey(const WindowTemplate& layout, int focus, unsigned virtualKey,
                      KeyParams params);

}  // namespace zanto::platform
