#pragma once
// Where the window's events go: the backend translates its system's messages into these calls
// during pumpEvents, and the program routes them to the quit flag, the focus rule, the window,
// the shortcuts and the key mapping.

#include <cstdint>

namespace j2mehost {

class Input;
class Spine;
struct HostSettings;

class WindowEvents {
public:
    // Keys go to `input` or, for function keys, to the spine's shortcuts; `focusRunning` follows
    // the focus rule of `settings`; quitting, resizing, painting and fullscreen go back through
    // `spine`.
    WindowEvents(const HostSettings& settings, Input& input, bool& focusRunning, Spine& spine)
        : settings_(settings), input_(input), focusRunning_(focusRunning), spine_(spine) {}

    // The player closed the window. It stays until shut-down destroys it.
    void closeRequested();
    // The system asked the program to quit.
    void quitReceived();
    // The window became active or inactive; `minimized` while it is iconic.
    void activationChanged(bool active, bool minimized);
    // The client area changed size.
    void resized();
    // The system asks for the window's contents to be drawn again.
    void paintRequested();
    // A key went down; `repeat` for the system's auto-repeat of a held key.
    void keyDown(int32_t virtualKey, bool repeat);
    void keyUp(int32_t virtualKey);
    // A key pressed with Alt held (or F10, which is a system key on Windows). False when the
    // program does not use it and the system's default handling should run.
    bool systemKeyDown(int32_t virtualKey, bool altHeld, bool repeat);

private:
    const HostSettings& settings_;
    Input& input_;
    bool& focusRunning_;
    Spine& spine_;
};

} // namespace j2mehost
