/*
 * Routes the services' requests to the functions that carry them out and keeps the logical width
 * in step with the window. A resize leads through applyWindowShape and autoWidth to
 * useLogicalWidth, which informs the port only of a change.
 */
#include "host/Host.h"

#include "host/GameLink.h"
#include "host/Shortcuts.h"
#include "host/Text.h"
#include "runtime/bridge/Bridge.h"

#include <cmath>

namespace j2mehost {

namespace {

// Set by the build (-DVP_VERIFIED_JAR_SHA256=...) once the verified build's digest is known.
#ifdef VP_VERIFIED_JAR_SHA256
constexpr const char* builtInVerifiedDigest = VP_VERIFIED_JAR_SHA256;
#else
constexpr const char* builtInVerifiedDigest = "";
#endif

} // namespace

Host::Host(Platform& platformIn, Dialogs& dialogsIn)
    : platform(platformIn), dialogs(dialogsIn), log(platformIn), verifiedJarDigest(builtInVerifiedDigest) {}

// Keeps addresses only, so the services must outlive their use here. The accessors dereference
// them unchecked, so this must run first.
void Host::attach(Window& window, Input& input, Overlay& overlay, Sound& sound) {
    window_ = &window;
    input_ = &input;
    overlay_ = &overlay;
    sound_ = &sound;
}

void Host::reshapeWindow() {
    applyWindowShape(*this);
}

void Host::windowResized() {
    // Size events that arrive before the window is ready are ignored.
    if (windowReady) {
        applyWindowShape(*this);
    }
}

void Host::setFullscreen(bool on) {
    switchFullscreen(*this, on);
}

void Host::storeSettings() {
    // A failed write keeps the settings in force; the F5 shortcut reports its own failures.
    (void)saveSettings(settingsPath, settings);
}

void Host::presentPicture() {
    presentGame(*this);
}

void Host::runFunctionKey(int32_t virtualKey) {
    runShortcut(*this, virtualKey);
}

void Host::runStateAction(int32_t action) {
    runStateShortcut(*this, action);
}

int32_t autoWidth(int32_t widthSetting, ClientSize client) {
    if (widthSetting != 0) {
        return widthSetting;
    }
    // An area without height would mean dividing by zero, so the narrowest width stands in.
    if (client.width < 1 || client.height < 1) {
        return 800;
    }
    double ideal = static_cast<double>(client.width) * 480.0 / client.height;
    // The cap keeps the value within int32_t. A 1920 x 1080 area gives 853, made even as 852; 2560
    // x 1080 gives 1138, limited to 970.
    int32_t width = static_cast<int32_t>(std::min(std::lround(ideal), 100000L));
    width = clampInt(width, 800, 970);
    return width & ~1;
}

void applyWindowShape(Host& host) {
    useLogicalWidth(host, autoWidth(host.settings.width, host.window().clientSize()));
}

void switchFullscreen(Host& host, bool on) {
    host.window().setFullscreen(on);
    host.settings.fullscreen = on;
}

void useLogicalWidth(Host& host, int32_t width) {
    // An unchanged width returns early, so a new interpolation setting alone does not reach the
    // port through here.
    if (width == host.logicalWidth) {
        return;
    }
    host.logicalWidth = width;
    j2me::configurePort(width, host.settings.interpolation, false);
}

} // namespace j2mehost
