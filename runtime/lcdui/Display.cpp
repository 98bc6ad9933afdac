/*
 * Connects the game's MIDP calls to one shared display state and to the scheduler. Ending the game
 * and asking for a repaint only set flags that are acted on later, while serviceRepaints hands the
 * canvas straight to the scheduler. Application properties come from a fixed table.
 */
#include "runtime/lcdui/Display.h"

#include "runtime/lang/Scheduler.h"

#include <string_view>

namespace j2me {

DisplayState& display() {
    // Never destroyed: the screen and the MIDlet live until the process exits.
    static DisplayState* state = new DisplayState();
    return *state;
}

namespace {

struct AppProperty {
    std::string_view key;
    std::string_view value;
};

constexpr AppProperty appProperties[] = {
    {"Manifest-Version", "1.0"},
    {"MIDlet-1", "Veyra+, /i.png, GameMIDletVEYRA"},
    {"Created-By", "1.3.1 (Sun Microsystems Inc.)"},
    {"MIDlet-Name", "Veyra+"},
    {"MIDlet-Version", "1.0.0"},
    {"MIDlet-Vendor", "Trell Mobile"},
    {"MIDlet-Icon", "/i.png"},
    {"MicroEdition-Configuration", "CLDC-1.0"},
    {"MicroEdition-Profile", "MIDP-2.0"},
    {"MIDlet-Delete-Confirm",
     "Thanks for playing! More free games wait for you at games.trell-mobile.example"},
    {"MIDlet-Description", "Visit games.trell-mobile.example for more games"},
    {"MIDlet-Info-URL", "http://games.trell-mobile.example"},
};

} // namespace

Ref<String> MIDlet::getAppProperty(Ref<String> key) {
    if (!key) {
        throwNullPointer();
    }
    const std::string wanted = toUtf8(key);
    for (const AppProperty& property : appProperties) {
        // Keys match exactly, case included.
        if (property.key == wanted) {
            return property.value.empty() ? nullptr : fromBytes(property.value);
        }
    }
    return nullptr;
}

void MIDlet::notifyDestroyed() {
    display().gameEnded = true;
}

void Canvas::repaint() {
    // Several requests before the next paint merge into this one flag.
    scheduler().repaintPending = true;
}

void Canvas::serviceRepaints() {
    j2me::serviceRepaints(this);
}

Ref<Display> Display::getDisplay(Ref<MIDlet>) {
    // The MIDlet is ignored and the new object holds no state, so any Display acts on the same
    // shared current displayable.
    return make<Display>();
}

void Display::setCurrent(Ref<Displayable> next) {
    display().currentDisplayable = std::move(next);
}

Ref<Displayable> Display::getCurrent() {
    return display().currentDisplayable;
}

} // namespace j2me
