/*
 * A tiny playable game built on one shared state object. Key handlers either set flags there or
 * act at once, and the canvas thread picks the flags up in its next update, shifts the actor and
 * the camera, then paints from the same state. The MIDlet makes the canvas current and starts a
 * thread on it, while the binding lets the bridge recognise that canvas, run its loop and read the
 * screen number. The digest hashes selected fields of that state. Nothing here resets it, so it
 * carries on for the life of the process.
 */
#include "tests/replay/StandInGame.h"

#include "runtime/lang/Digest.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"
#include "runtime/lang/Streams.h"
#include "runtime/lang/System.h"
#include "runtime/lang/Trace.h"
#include "runtime/lcdui/Display.h"
#include "runtime/lcdui/Recording.h"
#include "runtime/media/Player.h"
#include "runtime/rms/RecordStore.h"

namespace standin {

using namespace j2me;

namespace {

struct StandInState {
    int32_t screen = 0;
    int32_t ticks = 0;
    int32_t x = 20;
    int32_t cameraX = 0;
    bool left = false, right = false;
    bool sneaky = false;
    bool ending = false;
    bool breaking = false; // the game thread dies of an uncaught exception at its next update
    Ref<Player> sound;
};

// Created on first use and never deleted, so no destructor runs for it at exit and references to
// it stay valid throughout.
StandInState& state() {
    static StandInState* s = new StandInState();
    return *s;
}

[[noreturn, gnu::noinline]] void standInDivideByZero() {
    raise("java.lang.ArithmeticException", "/ by zero");
}

void addSaveRecord() {
    Ref<RecordStore> store = RecordStore::openRecordStore(literal(u"1"), true);
    Arr<int8_t> bytes = newArray<int8_t>(3);
    bytes[0] = 7;
    // Only the low byte of the tick count is kept, so tick 200 is stored as -56.
    bytes[1] = static_cast<int8_t>(state().ticks);
    bytes[2] = -1;
    store->addRecord(bytes, 0, 3);
}

void startSound() {
    Arr<int8_t> bytes = newArray<int8_t>(4);
    Ref<Player> player = Manager::createPlayer(make<ByteArrayInputStream>(bytes), literal(u"audio/midi"));
    player->start();
    state().sound = player;
}

class StandInCanvas final : public Canvas {
public:
    void paint(Ref<Graphics> g) override {
        trace("StandIn.paint(Ljavax/microedition/lcdui/Graphics;)V");
        StandInState& s = state();
        const int32_t width = g->target->width;
        g->setColor(0x102030);
        g->fillRect(0, 0, width, 480);
        // The mark carries the same offset as the block drawn after it: at tick 3 cameraX is 6, so
        // the mark is at -6 and the block at 94. The two must change together.
        placeWorldMark(-s.cameraX, 0);
        g->setColor(0x00FF00);
        g->fillRect(100 - s.cameraX, 300, 30, 10);
        placeActorMark(self(), s.x, 200);
        g->setColor(0xFF0000);
        g->fillRect(s.x, 200, 16, 16);
        placeScreenMark();
        g->setColor(0xFFFFFF);
        g->fillRect(0, 470, width, 10);
        if (s.sneaky) {
            // Straight into the pixels: no command is recorded for this block.
            for (int32_t y = 10; y < 12; ++y) {
                // Three pixels wide, with a left edge that cycles through columns 5 to 8, so the
                // block moves between consecutive ticks.
                for (int32_t x = 5 + s.ticks % 4; x < 8 + s.ticks % 4; ++x) {
                    g->target->pixels[static_cast<std::size_t>(y) * width + x] = 0xFFFFFF00u;
                }
            }
        }
    }

    void keyPressed(int32_t code) override {
        trace("StandIn.keyPressed(I)V");
        StandInState& s = state();
        switch (code) {
        case LEFT_KEY:
            s.left = true;
            break;
        case RIGHT_KEY:
            s.right = true;
            break;
        case 48:
            s.ending = true;
            break;
        case 49:
            // Does not return, so control cannot run on into the save-record case below.
            standInDivideByZero();
        case 50:
            addSaveRecord();
            break;
        case 51:
            s.sneaky = true;
            break;
        case 52:
            startSound();
            break;
        case 53:
            s.breaking = true;
            break;
        default:
            break;
        }
    }

    void keyReleased(int32_t code) override {
        trace("StandIn.keyReleased(I)V");
        if (code == LEFT_KEY) {
            state().left = false;
        } else if (code == RIGHT_KEY) {
            state().right = false;
        }
    }

    void run() {
        for (;;) {
            Thread::sleep(20);
            // An ending game leaves before the repaint, so its last update paints nothing.
            if (!update()) {
                return;
            }
            repaint();
            serviceRepaints();
        }
    }

private:
    Ref<Object> self() { return Ref<Object>::retain(this); }

    bool update() {
        trace("StandIn.update()Z");
        StandInState& s = state();
        // Tested before breaking, so with both flags set the game ends in the ordinary way.
        // Neither path counts a tick.
        if (s.ending) {
            display().theMIDlet->notifyDestroyed();
            return false;
        }
        if (s.breaking) {
            throwNullPointer();
        }
        ++s.ticks;
        // The counter has already been raised, so the third update sees 3 > 2 and sets the screen
        // number that inPlay looks for.
        if (s.ticks > firstPlayTick) {
            s.screen = 6;
        }
        s.x += (s.right ? 6 : 0) - (s.left ? 6 : 0);
        s.cameraX = s.ticks * 2;
        return true;
    }
};

class StandInMIDlet final : public MIDlet {
public:
    void startApp() override {
        logLine("stand-in started");
        Ref<StandInCanvas> canvas = make<StandInCanvas>();
        Display::getDisplay(Ref<MIDlet>::retain(this))->setCurrent(canvas);
        make<Thread>(canvas)->start();
    }
    void destroyApp(bool) override {}
    void pauseApp() override {}
};

GameBinding makeBinding() {
    GameBinding game;
    game.createMIDlet = [] {
        return Ref<MIDlet>(make<StandInMIDlet>());
    };
    game.isGameCanvas = [](Object* object) {
        return dynamic_cast<StandInCanvas*>(object) != nullptr;
    };
    game.runRunnable = [](Ref<Object> runnable) {
        if (auto* canvas = dynamic_cast<StandInCanvas*>(runnable.get())) {
            Ref<StandInCanvas>::retain(canvas)->run();
        }
    };
    game.screenState = [] {
        return state().screen;
    };
    game.inPlay = [] {
        return state().screen == 6;
    };
    return game;
}

} // namespace

const GameBinding& standInGame() {
    static const GameBinding game = makeBinding();
    return game;
}

uint64_t standInDigest(std::vector<std::string>* lines) {
    DigestContext d;
    d.lines = lines;
    d.prefix = "standin.";
    // The flags sneaky, ending and breaking are left out, so key 51 changes the pixels without
    // changing the digest.
    const StandInState& s = state();
    d.add("screen", s.screen);
    d.add("ticks", s.ticks);
    d.add("x", s.x);
    d.add("cameraX", s.cameraX);
    d.add("left", s.left);
    d.add("right", s.right);
    d.add("sound", s.sound);
    return d.hash;
}

} // namespace standin
