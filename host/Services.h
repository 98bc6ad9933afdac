#pragma once
// The services the program's spine drives: the window with its presentation, keyboard and pad
// input, the overlay texts, and sound. Each has a null implementation (NullServices.h) for tests
// and for running without a screen; the backends supply the real ones.
//
// All of them are used from the program's one thread. Each takes what it needs at construction;
// what they change in the settings goes back through the spine.

#include "runtime/media/SoundOutput.h"
#include "runtime/sys/PictureView.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

class WindowEvents;

struct ClientSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The game's picture as the spine hands it to the window.
using j2me::sys::PictureView;

class Window {
public:
    virtual ~Window() = default;
    // Makes the window, still hidden, with its initial size taken from the settings. False ends
    // the program with exit code 1.
    virtual bool create() = 0;
    virtual ClientSize clientSize() = 0;
    virtual void show() = 0;
    // Hands every pending event to `events` (the program's routing of closes, focus, sizes, paints
    // and keys), then returns without waiting.
    virtual void pumpEvents(WindowEvents& events) = 0;
    // Shows the picture, scaled, with the overlay text (UTF-8, empty for none) over it.
    virtual void present(const PictureView& picture, std::string_view overlayText) = 0;
    // Switches between windowed and fullscreen; the spine records the mode in the settings.
    virtual void setFullscreen(bool on) = 0;
    virtual void destroy() = 0;
};

class Input {
public:
    virtual ~Input() = default;
    // Looks for the pad's system library once at start-up; without it the pad is never polled.
    virtual void openGamepad() = 0;
    // A key went down (first press only, never an auto-repeat, never F1..F12) or up; keys are
    // Windows virtual-key numbers.
    virtual void onKeyDown(int32_t virtualKey) = 0;
    virtual void onKeyUp(int32_t virtualKey) = 0;
    // Releases every phone key held by keyboard or pad (focus changes).
    virtual void releaseAllKeys() = 0;
    // Once per main-loop pass.
    virtual void pollGamepad() = 0;
    // A binding capture waits for the next key: every key goes to onKeyDown, function keys too.
    virtual bool capturing() const { return false; }
};

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void showToast(std::string_view text) = 0;
    virtual void showHelp() = 0;
    // The text to lay over the picture now (UTF-8), empty for none.
    virtual std::string overlayText() = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    // Sets the music volume 0..100 (0 while muted), creating the music output on first use.
    virtual void setMusicVolume(int32_t volume) = 0;
    // Stops every sound, ends the music output and hands over the log lines it kept.
    virtual std::vector<std::string> shutDown() = 0;
    // Where the game's players play; null leaves them the runtime's playing flag.
    virtual j2me::SoundOutput* gameSoundOutput() { return nullptr; }
    // The save folder once start-up has settled it, for sound files kept there.
    virtual void useSaveFolder(const std::string& /*folder*/) {}
};

} // namespace j2mehost
