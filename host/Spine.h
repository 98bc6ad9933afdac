#pragma once
// What the host's services hand back to the program's spine when a change reaches beyond
// themselves: the logical width, the window's mode, the settings file, the picture and the
// shortcuts. The services hold this rather than the whole Host, so their constructors show
// everything they depend on.

#include <cstdint>

namespace j2mehost {

class Spine {
public:
    // The logical width in force.
    virtual int32_t currentLogicalWidth() const = 0;
    // Chooses the logical width again from the width setting and the window's shape.
    virtual void reshapeWindow() = 0;
    // The client area changed size; before the window is ready this changes nothing.
    virtual void windowResized() = 0;
    // Switches the window between windowed and fullscreen and records the mode in the settings.
    virtual void setFullscreen(bool on) = 0;
    // Writes the settings file.
    virtual void storeSettings() = 0;
    // Draws the game's current picture into the window.
    virtual void presentPicture() = 0;
    // Runs the shortcut of a function key.
    virtual void runFunctionKey(int32_t virtualKey) = 0;
    // A key or button of quick save, quick load or the next slot went down.
    virtual void runStateAction(int32_t action) = 0;
    // The rewind key went down or up: while it is held, play goes back tick by tick.
    virtual void holdRewind(bool held) = 0;
    // The player closed the window or the system asked the program to quit.
    virtual void requestQuit() = 0;

protected:
    ~Spine() = default;
};

} // namespace j2mehost
