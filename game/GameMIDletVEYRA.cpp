/*
 * Keeps the canvas in a, whose null value marks a first start: startApp then fills it and makes it
 * current, while later starts only call showNotify; pauseApp and destroyApp dereference it, so
 * startApp has to run before either.
 */
#include "game/GameMIDletVEYRA.h"

#include "game/n.h"
#include "runtime/lang/Trace.h"

namespace j2me {

GameMIDletVEYRA::GameMIDletVEYRA() = default;
GameMIDletVEYRA::~GameMIDletVEYRA() = default;

void GameMIDletVEYRA::digest(DigestContext& d) {
    digestFields(*this, d);
}

void GameMIDletVEYRA::startApp() {
    trace("GameMIDletVEYRA.startApp()V");
    if (!a) {
        Ref<MIDlet> self = Ref<MIDlet>::retain(this);
        a = make<n>(self);
        Display::getDisplay(self)->setCurrent(a);
    } else {
        a->showNotify();
    }
}

void GameMIDletVEYRA::pauseApp() {
    trace("GameMIDletVEYRA.pauseApp()V");
    a->hideNotify();
}

void GameMIDletVEYRA::destroyApp(bool) {
    trace("GameMIDletVEYRA.destroyApp(Z)V");
    a->l(3);
}

} // namespace j2me
