// veyraplus on Windows: makes this backend's services, hands them to the portable spine and runs it.

#include "host/Desktop.h"
#include "host/GameLink.h"
#include "host/Host.h"
#include "host/OverlayTexts.h"
#include "host/PlayerInput.h"
#include "host/win32/Win32Dialogs.h"
#include "host/win32/Win32Gamepad.h"
#include "host/win32/Win32Platform.h"
#include "host/win32/Win32Sound.h"
#include "host/win32/Win32Window.h"
#include "runtime/sys/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>

namespace {

// The command line as the system keeps it (UTF-16), split by the system's own rules, in UTF-8.
std::vector<std::string> commandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr) {
        return {"veyraplus"};
    }
    for (int i = 0; i < count; ++i) {
        arguments.push_back(j2me::sys::narrow(split[i]));
    }
    LocalFree(split);
    return arguments;
}

} // namespace

int main() {
    const std::vector<std::string> arguments = commandLineArguments();
    j2mehost::Win32Platform platform;
    j2mehost::Win32Dialogs dialogs;
    j2mehost::Host host(platform, dialogs);
    j2mehost::Win32Window window(platform, host.settings, j2mehost::openOverlayFace(platform));
    j2mehost::Win32Gamepad gamepad;
    j2mehost::BridgePhoneKeys phoneKeys;
    j2mehost::OverlayTexts overlay(platform, host.settings, host.measuredFps);
    j2mehost::PlayerInput input(platform, host.settings, host.capture, overlay, gamepad, phoneKeys);
    input.sendStateActionsTo(host);
    j2mehost::Win32Sound sound(host.log, host.settings);
    host.attach(window, input, overlay, sound);
    const int exitCode = j2mehost::runDesktop(host, arguments, j2mehost::translatedGame());
    window.destroy();
    return exitCode;
}
