#pragma once
// Services that do nothing visible: a window without a screen, no input devices, no overlay and
// no sound. Tests use them (or derive from them to script events), and the program can run its
// whole spine with them where no backend exists yet.

#include "host/Services.h"

namespace j2mehost {

// A window of a fixed client size that shows nothing.
class NullWindow : public Window {
public:
    bool create() override { return true; }
    ClientSize clientSize() override { return client; }
    void show() override {}
    void pumpEvents(WindowEvents&) override {}
    void present(const PictureView&, std::string_view) override {}
    void setFullscreen(bool) override {}
    void destroy() override {}

    // The client area of a window at the default size (854 x 480 at scale 2).
    ClientSize client{1708, 960};
};

class NullInput : public Input {
public:
    void openGamepad() override {}
    void onKeyDown(int32_t) override {}
    void onKeyUp(int32_t) override {}
    void releaseAllKeys() override {}
    void pollGamepad() override {}
};

class NullOverlay : public Overlay {
public:
    void showToast(std::string_view) override {}
    void showHelp() override {}
    std::string overlayText() override { return {}; }
};

class NullSound : public Sound {
public:
    void setMusicVolume(int32_t) override {}
    std::vector<std::string> shutDown() override { return {}; }
};

} // namespace j2mehost
