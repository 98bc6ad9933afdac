/*
 * Gives tests a canvas that writes down what the game base calls on it. The binding's MIDlet makes
 * the canvas at start and shows it; from then on the overrides append events, frame times and
 * level callbacks to public lists, which a test reads through probeCanvas(). The level callbacks
 * also read fields from the stream themselves, so the field widths must be set before a level with
 * objects is read.
 */
#include "tests/game/ProbeCanvas.h"

#include "game/PortConfig.h"
#include "game/l.h"
#include "game/r.h"
#include "runtime/lcdui/Display.h"

namespace j2me::testing {

namespace {
// The holder is never deleted, so no destructor releases the canvas during program exit.
Ref<ProbeCanvas>& madeCanvas() {
    static Ref<ProbeCanvas>* canvas = new Ref<ProbeCanvas>();
    return *canvas;
}
} // namespace

void ProbeCanvas::frameUpdate() {
    frameTimes.push_back(System::currentTimeMillis());
    l();
}

void ProbeCanvas::drawGame(Ref<Graphics> g) {
    g->setColor(0xFFFFFF);
    g->fillRect(0, 0, 10, 10);
}

void ProbeCanvas::a_v(int32_t event) {
    events.push_back({event, System::currentTimeMillis()});
    if (event == 0) {
        // The game's frame limits: at least 20 and at most 200 milliseconds.
        j(200);
        k(20);
    }
    // The base still handles each event, after it has been recorded and, for event 0, the limits
    // are set.
    s::a_v(event);
}

void ProbeCanvas::j() {
    LevelCallback call{"kinds", {}};
    // The eleven one-bit values have to be consumed here, or the next read would start too early.
    for (int k = 0; k < 11; ++k) {
        call.values.push_back(a_i(1));
    }
    level.push_back(call);
}

void ProbeCanvas::a_v(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    level.push_back({"layer", {p1, p2, p3, p4}});
}

void ProbeCanvas::c(int32_t w, int32_t h) {
    level.push_back({"size", {w, h}});
}

void ProbeCanvas::b(int32_t x, int32_t y, int32_t code) {
    level.push_back({"tile", {x, y, code}});
}

void ProbeCanvas::d(int32_t kind, int32_t count) {
    level.push_back({"group", {kind, count}});
}

void ProbeCanvas::c(int32_t kind, int32_t x, int32_t y) {
    LevelCallback call{"object", {kind, x, y}};
    // A kind without declared widths gets an empty list from the map and reads nothing further;
    // widths {3, 5} would add two values.
    for (int32_t bits : objectFieldBits[kind]) {
        call.values.push_back(a_i(bits));
    }
    level.push_back(call);
}

void ProbeMIDlet::startApp() {
    Ref<MIDlet> self = Ref<MIDlet>::retain(this);
    madeCanvas() = make<ProbeCanvas>(self);
    Display::getDisplay(self)->setCurrent(madeCanvas());
}

ProbeCanvas* probeCanvas() {
    return madeCanvas().get();
}

void initialiseBaseClasses() {
    l::clinit();
    r::clinit();
    s::clinit();
    PortConfig::clinit();
}

GameBinding probeBinding() {
    GameBinding binding;
    binding.staticInitialisers = {&l::clinit, &r::clinit, &s::clinit, &PortConfig::clinit};
    binding.createMIDlet = [] {
        return Ref<MIDlet>(make<ProbeMIDlet>());
    };
    binding.isGameCanvas = [](Object* object) {
        return dynamic_cast<ProbeCanvas*>(object) != nullptr;
    };
    binding.runRunnable = [](Ref<Object> runnable) {
        // A runnable that is not a canvas is ignored.
        if (auto* canvas = dynamic_cast<s*>(runnable.get())) {
            canvas->run();
        }
    };
    binding.screenState = [] {
        return 0;
    };
    return binding;
}

} // namespace j2me::testing
