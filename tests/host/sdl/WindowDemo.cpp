// A hand check of the real window, input and overlay with a tiny stand-in game, for a desktop or
// a virtual X server: the game draws a bar that sweeps across its logical width, a square for
// each phone key held and a strip of the codes pressed so far. It is the program's own window
// and main loop; only the game and the game data differ.
//
//   veyraplus-window-demo [--fullscreen] [--frames N]
//
// --frames ends the game after N frames (default: runs until the window is closed).

#include "host/Desktop.h"
#include "host/Host.h"
#include "host/NullServices.h"
#include "host/OverlayTexts.h"
#include "host/PlayerInput.h"
#include "host/sdl/SdlDialogs.h"
#include "host/sdl/SdlGamepad.h"
#include "host/sdl/SdlPlatform.h"
#include "host/sdl/SdlWindow.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/System.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using namespace j2me;

// Shared by the canvas, which updates it from key callbacks and its game loop, and main(), which
// sets the limit before the game starts and prints the frame count afterwards. A negative
// frameLimit means no limit.
struct DemoState {
    std::set<int32_t> held;
    std::vector<int32_t> pressed;
    int64_t frames = 0;
    int64_t frameLimit = -1;
};

// Created on the first call and kept until the program ends, so every caller sees the same state.
DemoState& demo() {
    static DemoState state;
    return state;
}

// The multiplication wraps in 32 bits and the low 24 bits become the colour, so a code has the
// same colour as a square and in the strip. Code 1 gives 0x3779B1.
uint32_t colourOf(int32_t code) {
    return static_cast<uint32_t>(code * 2654435761u) & 0xFFFFFF;
}

class DemoCanvas final : public Canvas {
public:
    // Reads the width anew for each frame, so the border and the bar follow a resized window; the
    // height is always 480.
    void paint(Ref<Graphics> g) override {
        const int32_t width = portSettings().width;
        g->setColor(0x102040);
        g->fillRect(0, 0, width, 480);
        g->setColor(0xFFFFFF);
        // drawRect covers one pixel more than its width and height, so these values put the
        // outline on the last column and row.
        g->drawRect(0, 0, width - 1, 479);
        // The bar moves 8 pixels a frame and wraps at the width: at 852 wide, frame 107 puts it at
        // 856 % 852 = 4.
        g->fillRect(static_cast<int32_t>((demo().frames * 8) % width), 200, 16, 80);
        int32_t x = 20;
        for (int32_t code : demo().held) {
            g->setColor(static_cast<int32_t>(colourOf(code)));
            g->fillRect(x, 40, 60, 60);
            x += 70;
        }
        x = 20;
        for (int32_t code : demo().pressed) {
            g->setColor(static_cast<int32_t>(colourOf(code)));
            g->fillRect(x, 440, 8, 20);
            // Wraps the strip so that later marks are drawn over the first ones. At 852 wide the
            // mark after x = 830 lands at 840 % 832 = 8.
            x = (x + 10) % (width - 20);
        }
    }
    void keyPressed(int32_t code) override {
        demo().held.insert(code);
        demo().pressed.push_back(code);
        std::printf("keyPressed %d\n", code);
    }
    void keyReleased(int32_t code) override {
        demo().held.erase(code);
        std::printf("keyReleased %d\n", code);
    }
    // The body of the game thread, about one frame every 20 ms. serviceRepaints() has the
    // requested paint done before the next round, so frames do not pile up. A limit of 0 returns
    // at once.
    void run() {
        while (demo().frameLimit < 0 || demo().frames < demo().frameLimit) {
            Thread::sleep(20);
            ++demo().frames;
            repaint();
            serviceRepaints();
        }
    }
};

class DemoMIDlet final : public MIDlet {
public:
    void startApp() override {
        Ref<DemoCanvas> canvas = make<DemoCanvas>();
        // The canvas becomes current before the thread starts, so the first repaint already has a
        // screen to go to.
        Display::getDisplay(Ref<MIDlet>::retain(this))->setCurrent(canvas);
        make<Thread>(canvas)->start();
    }
    void destroyApp(bool) override { std::printf("destroyApp\n"); }
    void pauseApp() override {}
};

GameBinding demoGame() {
    GameBinding game;
    game.createMIDlet = [] {
        return Ref<MIDlet>(make<DemoMIDlet>());
    };
    game.isGameCanvas = [](Object* object) {
        return dynamic_cast<DemoCanvas*>(object) != nullptr;
    };
    // The bridge between the runtime's threads and the game: the thread made in startApp() holds
    // the canvas as its runnable, and this callback gets it into run().
    game.runRunnable = [](Ref<Object> runnable) {
        if (auto* canvas = dynamic_cast<DemoCanvas*>(runnable.get())) {
            // run() lasts as long as the game, so the extra reference keeps the canvas alive for
            // the whole call.
            Ref<DemoCanvas>::retain(canvas)->run();
        }
    };
    game.screenState = [] {
        return 6;
    };
    game.inPlay = [] {
        return true;
    }; // always in play: Enter jumps
    game.applyPortSettings = [](const PortSettings&) {
    };
    game.widthChanged = [] {
    };
    return game;
}

} // namespace

int main(int argc, char** argv) {
    j2mehost::SdlPlatform platform;
    j2mehost::SdlDialogs dialogs;
    j2mehost::Host host(platform, dialogs);
    j2mehost::SdlWindow window(platform, host.settings, j2mehost::openOverlayFace(platform));
    j2mehost::SdlGamepad gamepad;
    j2mehost::BridgePhoneKeys phoneKeys;
    j2mehost::OverlayTexts overlay(platform, host.settings, host.measuredFps);
    j2mehost::PlayerInput input(platform, host.settings, host.capture, overlay, gamepad, phoneKeys);
    j2mehost::NullSound sound;
    // Window, overlay and input were built from the host's settings, so the host has to exist
    // before them; attaching them here closes the circle.
    host.attach(window, input, overlay, sound);

    j2mehost::applyDefaultBindings(host.settings);
    // Keeps the demo's settings in a file of its own in the temporary folder.
    host.settingsPath = (std::filesystem::temp_directory_path() / "veyraplus-window-demo.ini").string();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--fullscreen") {
            host.settings.fullscreen = true;
        } else if (argument == "--frames" && i + 1 < argc) {
            // Takes the next argument as the number; --frames at the very end is ignored. Text
            // that is not a number reads as 0, which ends the game at once.
            demo().frameLimit = std::atoll(argv[++i]);
        }
    }

    if (!window.create()) {
        return 1;
    }
    host.windowReady = true;
    // Needs the client size, so it follows create(), and the port must be configured with this
    // width before the game starts and paints.
    host.logicalWidth = j2mehost::autoWidth(host.settings.width, window.clientSize());
    j2me::configurePort(host.logicalWidth, host.settings.interpolation, false);
    const GameBinding game = demoGame();
    j2me::RuntimeServices services;
    services.log = &host.log;
    j2me::startGame(game, std::move(services));
    window.show();
    if (host.settings.fullscreen) {
        // The option only set the flag; this call makes the window, by now visible, follow it.
        j2mehost::switchFullscreen(host, true);
    }
    input.openGamepad();
    overlay.showHelp();
    j2mehost::runMainLoop(host);
    j2me::destroyGame();
    std::printf("frames %lld, logical width %d, fullscreen %d, last measured %.1f fps\n",
                static_cast<long long>(demo().frames), host.logicalWidth, host.settings.fullscreen ? 1 : 0,
                host.measuredFps);
    // The runtime logs through a pointer to host.log, which lives until main() returns, so lines
    // written while the game was being destroyed are included.
    for (const std::string& line : host.log.lines()) {
        std::printf("log: %s\n", line.c_str());
    }
    window.destroy();
    j2me::releaseServices();
    SDL_Quit();
    return 0;
}
