// veyraplus on SDL2: makes this backend's services, hands them to the portable spine and runs it.

#include "host/Desktop.h"
#include "host/GameLink.h"
#include "host/Host.h"
#include "host/OverlayTexts.h"
#include "host/PlayerInput.h"
#include "host/sdl/SdlDialogs.h"
#include "host/sdl/SdlGamepad.h"
#include "host/sdl/SdlPlatform.h"
#include "host/sdl/SdlSound.h"
#include "host/sdl/SdlWindow.h"

#include <SDL.h>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    int exitCode = 0;
    {
        // Every SDL service ends inside this scope, before SDL itself shuts down.
        j2mehost::SdlPlatform platform;
        j2mehost::SdlDialogs dialogs;
        j2mehost::Host host(platform, dialogs);
        j2mehost::SdlWindow window(platform, host.settings, j2mehost::openOverlayFace(platform));
        j2mehost::SdlGamepad gamepad;
        j2mehost::BridgePhoneKeys phoneKeys;
        j2mehost::OverlayTexts overlay(platform, host.settings, host.measuredFps);
        j2mehost::PlayerInput input(platform, host.settings, host.capture, overlay, gamepad, phoneKeys);
        input.sendStateActionsTo(host);
        j2mehost::SdlSound sound(host.log, host.settings);
        host.attach(window, input, overlay, sound);
        exitCode = j2mehost::runDesktop(host, arguments, j2mehost::translatedGame());
        window.destroy();
    }
    SDL_Quit();
    return exitCode;
}
