#include "host/Desktop.h"
#include "host/GameLink.h"
#include "host/Host.h"
#include "host/NullServices.h"
#include "host/sdl/SdlDialogs.h"
#include "host/sdl/SdlPlatform.h"

#include <SDL.h>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    int exitCode = 0;
    {
        j2mehost::SdlPlatform platform;
        j2mehost::SdlDialogs dialogs;
        j2mehost::Host host(platform, dialogs);
        // FIXME: there is no SDL window, input or overlay yet; the null services stand in for them.
        j2mehost::NullWindow window(host);
        j2mehost::NullInput input;
        j2mehost::NullOverlay overlay;
        j2mehost::NullSound sound;
        host.attach(window, input, overlay, sound);
        exitCode = j2mehost::runDesktop(host, arguments, j2mehost::translatedGame());
    }
    SDL_Quit();
    return exitCode;
}
