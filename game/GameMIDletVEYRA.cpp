#include "game/GameMIDletVEYRA.h"

#include "runtime/lang/Trace.h"

#if __has_include("game/n.h")
#include "game/n.h"
#define VP_HAVE_GAME_CANVAS 1
#else
namespace j2me {
// FIXME: stands in for the game canvas until its class is merged.
class n final : public Object {
public:
    void showNotify() {}
    void hideNotify() {}
    void l(int32_t) {}
};
} // namespace j2me
#endif

namespace j2me {

GameMIDletVEYRA::GameMIDletVEYRA() = default;
GameMIDletVEYRA::~GameMIDletVEYRA() = default;

// The MIDlet class has no static fields.
void GameMIDletVEYRA::digestStatics(DigestContext&) {}
void GameMIDletVEYRA::digestStaticObjects(DigestContext&) {}

void GameMIDletVEYRA::digest(DigestContext& d) {
    d.add("a", a);
}

void GameMIDletVEYRA::startApp() {
    trace("GameMIDletVEYRA.startApp()V");
    if (!a) {
#ifdef VP_HAVE_GAME_CANVAS
        Ref<MIDlet> self = Ref<MIDlet>::retain(this);
        a = make<n>(self);
        Display::getDisplay(self)->setCurrent(a);
#endif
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
