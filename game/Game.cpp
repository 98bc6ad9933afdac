#include "game/Game.h"

#include "game/GameMIDletVEYRA.h"
#include "game/GameState.h"
#include "game/PortConfig.h"
#include "game/PortMenu.h"
#include "game/a.h"
#include "game/b.h"
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
#include "game/f.h"
#include "game/g.h"
#include "game/h.h"
#include "game/i.h"
#include "game/j.h"
#include "game/l.h"
#include "game/m.h"
#include "game/n.h"
#include "game/o.h"
#include "game/p.h"
#include "game/q.h"
#include "game/r.h"
#include "game/s.h"
#include "game/t.h"
#include "game/u.h"
#include "game/v.h"

namespace j2me {

namespace {

// Every game class in the order their initialisers run: the MIDlet, the game's classes in
// alphabetical order, then the port's two.
std::vector<void (*)()> staticInitialisers() {
    return ownStaticInitialisers<GameMIDletVEYRA, a, b, c, d, e, f, g, h, i, j, l, m, n, o, p, q, r, s, t, u,
                                 v, PortConfig, PortMenu>();
}

Ref<MIDlet> createGameMIDlet() {
    return Ref<MIDlet>(make<GameMIDletVEYRA>());
}

bool isGameCanvas(Object* object) {
    return object != nullptr && dynamic_cast<n*>(object) != nullptr;
}

// Only the game canvas is ever started as a thread's runnable; anything else has nothing to run.
void runRunnable(Ref<Object> runnable) {
    if (auto* canvas = dynamic_cast<s*>(runnable.get())) {
        Ref<s> held = Ref<s>::retain(canvas);
        held->run();
    }
}

int32_t screenState() {
    return n::screen;
}

// The canvas's screen state while the game is played.
constexpr int32_t playScreen = 6;

bool inPlay() {
    return n::screen == playScreen;
}

// The PC options switch is the player's choice at start-up only: the menu table is filtered
// through it once, when the game loads it.
void applyPortSettings(const PortSettings& settings) {
    PortConfig::portWidth = settings.width;
    PortConfig::hooksEnabled = settings.interpolation;
    if (!display().theMIDlet) {
        PortMenu::enabled = settings.portMenus;
    }
}

void widthChanged() {
    PortConfig::widthChanged();
}

// The canvas's sound manager and text boxes name the canvas as their owner: the canvas lets go of
// its own fields first, which breaks those cycles.
void releaseObjects() {
    if (auto* canvas = dynamic_cast<n*>(currentGameCanvas())) {
        ClearFields clear;
        canvas->visitFields(clear);
    }
}

GameBinding makeBinding() {
    GameBinding binding;
    binding.staticInitialisers = staticInitialisers();
    binding.createMIDlet = createGameMIDlet;
    binding.isGameCanvas = isGameCanvas;
    binding.runRunnable = runRunnable;
    binding.screenState = screenState;
    binding.inPlay = inPlay;
    binding.applyPortSettings = applyPortSettings;
    binding.widthChanged = widthChanged;
    binding.registerObjectTypes = registerGameObjectTypes;
    binding.visitStatics = visitGameStatics;
    binding.resumeRunnable = resumeGameRunnable;
    binding.releaseObjects = releaseObjects;
    return binding;
}

} // namespace

const GameBinding& veyraGame() {
    static const GameBinding* binding = new GameBinding(makeBinding());
    return *binding;
}

} // namespace j2me
