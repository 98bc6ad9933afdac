#pragma once
// A small game for the bridge tests: a MIDlet that shows one canvas and starts its thread, and a
// canvas whose thread body, paint and key handlers each test sets.

#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"
#include "runtime/lang/Scheduler.h"
#include "runtime/lang/System.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testgame {

using namespace j2me;

struct RecordingSink : LogSink {
    void logLine(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

class TestCanvas : public Canvas {
public:
    void paint(Ref<Graphics> g) override {
        ++paints;
        if (onPaint) {
            onPaint(g);
        }
    }
    void keyPressed(int32_t code) override {
        events.push_back("pressed " + std::to_string(code));
        if (onKey) {
            onKey(code);
        }
    }
    void keyReleased(int32_t code) override { events.push_back("released " + std::to_string(code)); }
    void showNotify() override {
        events.push_back("show");
        if (onShow) {
            onShow();
        }
    }
    void hideNotify() override { events.push_back("hide"); }
    void run() {
        if (body) {
            body();
        }
    }

    std::function<void()> body;
    std::function<void(Ref<Graphics>)> onPaint;
    std::function<void(int32_t)> onKey;
    std::function<void()> onShow;
    std::vector<std::string> events;
    int paints = 0;
};

// A runnable that is not the game canvas: becomes a service thread.
class Helper : public TestCanvas {};

class TestMIDlet : public MIDlet {
public:
    void startApp() override;
    void destroyApp(bool unconditional) override;
    void pauseApp() override {}
};

struct World {
    Ref<TestCanvas> canvas;
    std::function<void()> onStart; // runs inside startApp, after the canvas is shown
    bool startsThread = true;
    std::vector<std::string> midletEvents;
    int32_t screenState = 0;
    std::vector<PortSettings> portUpdates;
    int widthChanges = 0;
    RecordingSink log;
};

inline World& world() {
    static World* w = new World();
    return *w;
}

inline void TestMIDlet::startApp() {
    world().midletEvents.push_back("startApp");
    Display::getDisplay(Ref<MIDlet>::retain(this))->setCurrent(world().canvas);
    if (world().startsThread) {
        make<Thread>(world().canvas)->start();
    }
    if (world().onStart) {
        world().onStart();
    }
}

inline void TestMIDlet::destroyApp(bool unconditional) {
    world().midletEvents.push_back(unconditional ? "destroyApp(true)" : "destroyApp(false)");
}

inline GameBinding binding() {
    GameBinding game;
    game.createMIDlet = [] {
        return Ref<MIDlet>(make<TestMIDlet>());
    };
    game.isGameCanvas = [](Object* object) {
        return dynamic_cast<TestCanvas*>(object) != nullptr && dynamic_cast<Helper*>(object) == nullptr;
    };
    game.runRunnable = [](Ref<Object> runnable) {
        if (auto* canvas = dynamic_cast<TestCanvas*>(runnable.get())) {
            Ref<TestCanvas>::retain(canvas)->run();
        }
    };
    game.screenState = [] {
        return world().screenState;
    };
    game.inPlay = [] {
        return world().screenState == 6;
    };
    game.applyPortSettings = [](const PortSettings& settings) {
        world().portUpdates.push_back(settings);
    };
    game.widthChanged = [] {
        ++world().widthChanges;
    };
    return game;
}

// Each test case starts from a fresh world and stops the game it started.
class GameTest : public testing::Test {
protected:
    void SetUp() override {
        world() = World{};
        setLogSink(&world().log);
        world().canvas = make<TestCanvas>();
    }
    void TearDown() override {
        stopGame();
        configurePort(800, false, true);
        setLogSink(nullptr);
    }

    TestCanvas& canvas() { return *world().canvas.get(); }
    const std::vector<std::string>& log() { return world().log.lines; }
    // The services of a test game: its log lines go to the world's list.
    RuntimeServices services() {
        RuntimeServices services;
        services.log = &world().log;
        return services;
    }
    void start() { startGame(binding(), services()); }
    // A game loop in the usual shape: sleep the frame's rest, update, paint.
    void loopPaintingEvery(int64_t frameMs) {
        canvas().body = [frameMs] {
            for (;;) {
                Thread::sleep(frameMs);
                world().canvas->repaint();
                world().canvas->serviceRepaints();
            }
        };
    }
};

} // namespace testgame
