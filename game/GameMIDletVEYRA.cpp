#include "game/GameMIDletVEYRA.h"

#include "runtime/lang/Trace.h"

#if __has_include("game/n.h")
#include "game/n.h"
#define VP_HAVE_GAME_CANVAS 1
#else
namespace j2me {
// FIXME: stands in for the game canvas until its class is merged.
class n final : public Object {};
} // namespace j2me
#endif

namespace j2me {

GameMIDletVEYRA::GameMIDletVEYRA() = default;
GameMIDletVEYRA::~GameMIDletVEYRA() = default;

void GameMIDletVEYRA::digestStatics(DigestContext&) {}
void GameMIDletVEYRA::digestStaticObjects(DigestContext&) {}

void GameMIDletVEYRA::startApp() {
    trace("GameMIDletVEYRA.startApp()V");
}
void GameMIDletVEYRA::destroyApp(bool) {
    trace("GameMIDletVEYRA.destroyApp(Z)V");
}
void GameMIDletVEYRA::pauseApp() {
    trace("GameMIDletVEYRA.pauseApp()V");
}
void GameMIDletVEYRA::digest(DigestContext& d) {
    d.add("a", a);
}

} // namespace j2me
