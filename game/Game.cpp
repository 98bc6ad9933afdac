#include "game/Game.h"

#include "game/GameMIDletVEYRA.h"
#include "game/PortConfig.h"
#include "game/PortMenu.h"
#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/g.h"
#include "game/h.h"
#include "game/i.h"
#include "game/j.h"
#include "game/l.h"
#include "game/n.h"
#include "game/o.h"
#include "game/p.h"
#include "game/r.h"
#include "game/s.h"
#include "game/t.h"

namespace j2me {

namespace {

// A class without static initialiser code has no clinit and is skipped.
template <class T> void addInitialiser(std::vector<void (*)()>& list) {
    if constexpr (requires { T::clinit(); }) {
        list.push_back(&T::clinit);
    }
}

std::vector<void (*)()> staticInitialisers() {
    std::vector<void (*)()> list;
    addInitialiser<GameMIDletVEYRA>(list);
    addInitialiser<a>(list);
    addInitialiser<c>(list);
    addInitialiser<d>(list);
    addInitialiser<g>(list);
    addInitialiser<h>(list);
    addInitialiser<i>(list);
    addInitialiser<j>(list);
    addInitialiser<l>(list);
    addInitialiser<n>(list);
    addInitialiser<o>(list);
    addInitialiser<p>(list);
    addInitialiser<r>(list);
    addInitialiser<s>(list);
    addInitialiser<t>(list);
    addInitialiser<PortConfig>(list);
    addInitialiser<PortMenu>(list);
    return list;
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
    return binding;
}

} // namespace

const GameBinding& veyraGame() {
    static const GameBinding* binding = new GameBinding(makeBinding());
    return *binding;
}

} // namespace j2me
