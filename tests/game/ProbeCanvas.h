#pragma once
// A small game canvas on the canvas base for tests: it records the life-cycle events it is told,
// the clock at every frame and every level-stream callback, and draws a white 10 × 10 square at
// its origin. A binding runs it through the runtime bridge like the real game.

#include "game/s.h"
#include "runtime/bridge/Bridge.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace j2me::testing {

struct LevelCallback {
    std::string name;
    std::vector<int32_t> values;
    bool operator==(const LevelCallback&) const = default;
};

class ProbeCanvas final : public s {
public:
    explicit ProbeCanvas(Ref<MIDlet> m) : s(std::move(m)) {}

    using s::a_v;
    using s::b;
    using s::c;
    using s::d;
    using s::j;

    void frameUpdate() override;
    void drawGame(Ref<Graphics> g) override;
    void a_v(int32_t event) override;

    // The level stream's callbacks; the object callback reads the fields its kind declares.
    void j() override;
    void a_v(int32_t p1, int32_t p2, int32_t p3, int32_t p4) override;
    void c(int32_t w, int32_t h) override;
    void b(int32_t x, int32_t y, int32_t code) override;
    void d(int32_t kind, int32_t count) override;
    void c(int32_t kind, int32_t x, int32_t y) override;

    struct Event {
        int32_t event;
        int64_t time;
    };
    std::vector<Event> events;
    std::vector<int64_t> frameTimes;
    std::vector<LevelCallback> level;
    std::map<int32_t, std::vector<int32_t>> objectFieldBits; // per kind, the widths of its fields
};

class ProbeMIDlet final : public MIDlet {
public:
    void startApp() override;
    void destroyApp(bool) override {}
    void pauseApp() override {}
};

// The probe canvas made by the binding's MIDlet, once the game has started.
ProbeCanvas* probeCanvas();
GameBinding probeBinding();
// The static initialisers the canvas base and its helpers need, in the game's order.
void initialiseBaseClasses();

} // namespace j2me::testing
