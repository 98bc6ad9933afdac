// The bridge operations the hosts call: start-up, events, visibility, the screen and the port
// settings, driven against the test game.
#include "TestGame.h"

#include "runtime/bridge/PortOptions.h"

using namespace testgame;

namespace {

// Drives the bridge calls against a MIDlet and canvas whose thread body, paint and key handlers
// are swapped in as lambdas. The fixture cases set up world() and canvas() first, start the game,
// advance it with runTick(), then compare recorded events, log lines, pixels or clock readings.
// Handlers meant to act during start-up have to be set before the start. World state and port
// settings outlive a single call, so the fixture rebuilds the world before each case and
// afterwards stops the game and returns the width to 800.
constexpr uint32_t red = 0xFFFF0000u;
constexpr uint32_t black = 0xFF000000u;

// Serves as an onPaint handler. It writes straight into the target's pixels, so neither clip nor
// translation shifts the marks: column 400 always reads 0xFF000190.
void fillScreenColumns(const Ref<Graphics>& g) {
    // Marks every column with its own number so shifts can be read back.
    Image& image = *g->target.get();
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                0xFF000000u | static_cast<uint32_t>(x);
        }
    }
}

// Asks for the current picture on each call, so a reading taken after a tick or a width change
// uses the new width as its row length. It needs a started game, because pixels is null before
// that, and coordinates inside the picture.
uint32_t pixelAt(int32_t x, int32_t y) {
    Picture picture = currentPicture();
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

TEST_F(GameTest, StartRunsInitialisersThenTheMidletThenShowNotify) {
    std::vector<std::string> order;
    GameBinding game = binding();
    // The initialisers capture nothing, so they reach the local list through this static pointer.
    static std::vector<std::string>* calls = nullptr;
    calls = &order;
    game.staticInitialisers = {[] { calls->push_back("init first"); },
                               [] {
                                   calls->push_back("init second");
                               }};
    world().onStart = [&] {
        order.push_back("inside startApp, screen " + std::to_string(currentPicture().width));
    };
    configurePort(854, true, false);
    EXPECT_EQ(currentPicture().pixels, nullptr); // no screen before the start
    startGame(game, services());
    // The canvas records its events in a list of its own, which is appended here to compare
    // everything in one go.
    order.insert(order.end(), canvas().events.begin(), canvas().events.end());
    EXPECT_EQ(order,
              (std::vector<std::string>{"init first", "init second", "inside startApp, screen 854", "show"}));
    // The game's binding is first handed over by startGame, so this one update carries the
    // settings that configurePort stored earlier.
    ASSERT_EQ(world().portUpdates.size(), 1u);
    EXPECT_EQ(world().portUpdates[0].width, 854);
    EXPECT_TRUE(world().portUpdates[0].interpolation);
    EXPECT_FALSE(world().portUpdates[0].portMenus);
    Picture picture = currentPicture();
    EXPECT_EQ(picture.height, 480);
    EXPECT_EQ(pixelAt(0, 0), black);

    startGame(game, services()); // a second start does nothing
    EXPECT_EQ(world().midletEvents, std::vector<std::string>{"startApp"});
    stopGame(); // its initialisers run once more while `order` is still there
}

TEST_F(GameTest, AThrowingStartAppIsLoggedAndTheGameThreadStillRuns) {
    // startApp calls onStart last, after it has set the canvas and started the thread, so the
    // throw leaves both in place for the tick below.
    world().onStart = [] {
        raise("java.lang.RuntimeException", "no data");
    };
    loopPaintingEvery(20);
    start();
    EXPECT_EQ(log(), std::vector<std::string>{"startApp: java.lang.RuntimeException: no data"});
    EXPECT_TRUE(canvas().events.empty()); // showNotify was skipped by the throw
    runTick();
    EXPECT_EQ(canvas().paints, 1);
}

TEST_F(GameTest, AThrowingFirstShowNotifyIsLoggedLikeStartApp) {
    canvas().onShow = [] {
        throwNullPointer();
    };
    start();
    // The first showNotify shares the start-up log prefix. No message follows the class name, in
    // contrast to the exceptions raised with a text.
    EXPECT_EQ(log(), std::vector<std::string>{"startApp: java.lang.NullPointerException"});
}

TEST_F(GameTest, KeysReachTheGameCanvasAndAThrowingHandlerIsLoggedOnly) {
    deliverKeyPressed(-5); // before the start: dropped
    canvas().onKey = [](int32_t code) {
        if (code == 35) {
            throwArrayIndex(5, 5);
        }
    };
    loopPaintingEvery(20);
    start();
    deliverKeyPressed(35);
    deliverKeyPressed(-1);
    deliverKeyReleased(-1);
    // The canvas records a key before it calls onKey, so "pressed 35" is listed although its
    // handler threw, and the later keys still arrive.
    EXPECT_EQ(canvas().events, (std::vector<std::string>{"show", "pressed 35", "pressed -1", "released -1"}));
    EXPECT_EQ(log(), std::vector<std::string>{
                         "uncaught in keyPressed: java.lang.ArrayIndexOutOfBoundsException: 5 (length 5)"});
    EXPECT_FALSE(gameFinished());
}

TEST_F(GameTest, EventsSkipADisplayableThatIsNotTheGameCanvas) {
    start();
    // Helper derives from TestCanvas, but the binding's isGameCanvas rejects it, so it can be
    // shown without counting as the game canvas.
    Ref<Helper> other = make<Helper>();
    Display::getDisplay(nullptr)->setCurrent(other);
    deliverKeyPressed(-5);
    pauseGame();
    EXPECT_TRUE(other->events.empty());
    Display::getDisplay(nullptr)->setCurrent(world().canvas);
    EXPECT_EQ(canvas().events, std::vector<std::string>{"show"}); // setCurrent notifies nobody
}

TEST_F(GameTest, AThrowingPaintKeepsWhatItDrewAndTheNextTickPaintsAgain) {
    int calls = 0;
    canvas().onPaint = [&](Ref<Graphics> g) {
        ++calls;
        g->target->pixels[0] = red;
        // The first paint stops between the two pixel writes. Pixel 0 red beside pixel 1 black
        // therefore shows that the partial drawing was kept.
        if (calls == 1) {
            raise("java.lang.RuntimeException", "half a frame");
        }
        g->target->pixels[1] = red;
    };
    loopPaintingEvery(20);
    start();
    runTick();
    EXPECT_EQ(log(), std::vector<std::string>{"uncaught in paint: java.lang.RuntimeException: half a frame"});
    EXPECT_EQ(pixelAt(0, 0), red);
    EXPECT_EQ(pixelAt(1, 0), black);
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.020); // the frame still ended
    runTick();
    EXPECT_EQ(pixelAt(1, 0), red);
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(GameTest, EachPaintStartsWithAResetClipAndTranslation) {
    std::vector<std::string> states;
    canvas().onPaint = [&](Ref<Graphics> g) {
        // Read before this paint changes anything. If the first paint's state carried over, the
        // second entry would be "5,10".
        states.push_back(std::to_string(g->translateX) + "," + std::to_string(g->clipW));
        g->translate(5, 5);
        g->setClip(0, 0, 10, 10);
    };
    loopPaintingEvery(20);
    start();
    runTick();
    runTick();
    EXPECT_EQ(states, (std::vector<std::string>{"0,800", "0,800"}));
}

TEST_F(GameTest, VisibilityChangesSwallowExceptionsWithoutLogging) {
    canvas().onShow = [] {
        // showNotify records "show" before calling this handler, so the list holds 1 entry at the
        // start and 3 on resume (show, hide, show). Only the resume throws.
        if (world().canvas->events.size() > 1) {
            raise("java.lang.RuntimeException", "resume");
        }
    };
    start();
    pauseGame();
    resumeGame();
    EXPECT_EQ(canvas().events, (std::vector<std::string>{"show", "hide", "show"}));
    EXPECT_TRUE(log().empty());
}

TEST_F(GameTest, DestroyCallsDestroyAppOnceWhileTheGameRuns) {
    start();
    destroyGame();
    EXPECT_EQ(world().midletEvents, (std::vector<std::string>{"startApp", "destroyApp(true)"}));
    // The test's destroyApp only records the call, so the game runs on after destroyGame until
    // notifyDestroyed ends it.
    display().theMIDlet->notifyDestroyed();
    EXPECT_TRUE(gameFinished());
    destroyGame(); // ended: nothing more
    EXPECT_EQ(world().midletEvents.size(), 2u);
    runTick();
    EXPECT_TRUE(gameFinished());
}

TEST_F(GameTest, NotifyDestroyedEndsTheGameAndTicksStop) {
    canvas().body = [] {
        for (int frame = 0;; ++frame) {
            Thread::sleep(20);
            // Frame 1 falls in the second tick. notifyDestroyed returns to its caller, which still
            // paints, giving 2 paints; a third tick that ran would make it 3.
            if (frame == 1) {
                display().theMIDlet->notifyDestroyed();
            }
            world().canvas->repaint();
            world().canvas->serviceRepaints();
        }
    };
    start();
    runTick();
    runTick();
    EXPECT_TRUE(gameFinished());
    runTick();
    EXPECT_EQ(canvas().paints, 2);
}

TEST_F(GameTest, GameInPlayFollowsTheScreenState) {
    EXPECT_FALSE(gameInPlay());
    // The test binding reports play for state 6 alone, yet the bridge answers false until a game
    // has started.
    world().screenState = 6;
    EXPECT_FALSE(gameInPlay()); // not started
    start();
    EXPECT_TRUE(gameInPlay());
    world().screenState = 5;
    EXPECT_FALSE(gameInPlay());
}

TEST_F(GameTest, AWiderScreenKeepsThePictureCentredAndANarrowerOneCutsItsSides) {
    canvas().onPaint = fillScreenColumns;
    loopPaintingEvery(20);
    start();
    runTick();
    // Going from 800 to 854 adds 54 columns, 27 on each side, so old column x moves to x + 27: 400
    // is read at 427 and 799 at 826.
    configurePort(854, false, true);
    EXPECT_EQ(world().widthChanges, 1);
    EXPECT_EQ(world().portUpdates.back().width, 854);
    canvas().onPaint = nullptr; // keep what the old screen showed
    runTick();
    Picture wide = currentPicture();
    ASSERT_EQ(wide.width, 854);
    EXPECT_EQ(pixelAt(26, 100), black);
    // Column 0's mark equals plain black, so the readings at 427 and 826 are the ones that pin the
    // offset.
    EXPECT_EQ(pixelAt(27, 100), black | 0u);
    EXPECT_EQ(pixelAt(27 + 799, 479), black | 799u);
    EXPECT_EQ(pixelAt(827, 0), black);
    EXPECT_EQ(pixelAt(853, 0), black);
    EXPECT_EQ(pixelAt(427, 0), black | 400u);

    configurePort(800, false, true);
    runTick();
    ASSERT_EQ(currentPicture().width, 800);
    // Back to the old picture: the 27 black columns on each side were cut away.
    for (int32_t x : {0, 1, 400, 799}) {
        EXPECT_EQ(pixelAt(x, 240), black | static_cast<uint32_t>(x)) << x;
    }
    configurePort(800, true, false); // same width: no re-layout, settings still passed on
    EXPECT_EQ(world().widthChanges, 2);
    EXPECT_TRUE(world().portUpdates.back().interpolation);
    EXPECT_TRUE(world().portUpdates.back().portMenus); // fixed at start
}

TEST_F(GameTest, AppPropertiesAnswerExactKeysOnly) {
    start();
    Ref<MIDlet> midlet = display().theMIDlet;
    EXPECT_EQ(toUtf8(midlet->getAppProperty(literal(u"MIDlet-Version"))), "1.0.0");
    EXPECT_EQ(toUtf8(midlet->getAppProperty(literal(u"MIDlet-Vendor"))), "Trell Mobile");
    EXPECT_EQ(toUtf8(midlet->getAppProperty(literal(u"MicroEdition-Profile"))), "MIDP-2.0");
    // Keys are matched with their case, and an unknown key gives a null reference, not an empty
    // string.
    EXPECT_FALSE(midlet->getAppProperty(literal(u"midlet-version")));
    EXPECT_FALSE(midlet->getAppProperty(literal(u"Trell-Locale")));
    EXPECT_FALSE(midlet->getAppProperty(literal(u"MIDlet-Info-URL"))->length() == 0);
    try {
        midlet->getAppProperty(nullptr);
        FAIL();
    } catch (JavaThrow& thrown) {
        EXPECT_EQ(describe(thrown), "java.lang.NullPointerException");
    }
}

TEST_F(GameTest, CanvasWidthIsThePhonesWhateverTheLogicalWidth) {
    configurePort(1120, false, true);
    start();
    // Game code keeps seeing 800 from getWidth() while the host's picture is 1120 wide, so a
    // layout based on the canvas width does not follow the port setting.
    EXPECT_EQ(canvas().getWidth(), 800);
    EXPECT_EQ(currentPicture().width, 1120);
}

} // namespace

namespace {
TEST(PortOptionsTest, WithoutAHostTheMenuSeesNoRowsAndNoCapture) {
    j2me::PortOptions& options = j2me::portOptions();
    EXPECT_FALSE(options.capturing());
    EXPECT_EQ(options.itemCount(0), 0);
    EXPECT_EQ(options.itemLabel(0, 0), "");
    EXPECT_EQ(options.itemValue(1, 1), "");
    // Neither call has a result to check: with no host to receive the change, both simply have to
    // return.
    options.change(0, 0, 1);
    options.commit();
}
} // namespace

namespace {

// Counts its instances, so a test can see an object on a thread's stack let go.
struct Held : Object {
    // One count for the whole process, so an instance left alive by one test would shift the
    // readings of the next.
    static inline int alive = 0;
    Held() { ++alive; }
    ~Held() override { --alive; }
};

TEST_F(GameTest, StopUnwindsTheThreadsAndTheNextStartIsAFreshOne) {
    static int initialisations = 0;
    // The static outlives the test, so it is cleared here in case the test runs more than once in
    // a process.
    initialisations = 0;
    GameBinding game = binding();
    game.staticInitialisers = {[] {
        ++initialisations;
    }};
    std::vector<int64_t> clockAtThreadStart;
    Ref<Helper> helper = make<Helper>();
    helper->body = [] {
        // The loop below has no exit, so this reference is released only if the stack is unwound.
        Ref<Held> kept = make<Held>();
        for (;;) {
            Thread::sleep(5);
        }
    };
    canvas().body = [&] {
        clockAtThreadStart.push_back(System::currentTimeMillis());
        Ref<Held> kept = make<Held>();
        make<Thread>(helper)->start();
        for (;;) {
            Thread::sleep(20);
        }
    };
    startGame(game, services());
    // Nothing paints, so a tick lasts until its 20 ms sleeps add up to 100 ms. The helper gets its
    // turns at the frame boundaries, once the game thread has started it.
    runTick();
    runTick();
    ASSERT_EQ(Held::alive, 2) << "both threads hold one";

    stopGame();
    EXPECT_EQ(Held::alive, 0) << "both stacks unwound";
    EXPECT_FALSE(gameStarted());
    EXPECT_EQ(currentGameCanvas(), nullptr);
    EXPECT_EQ(currentPicture().pixels, nullptr);
    EXPECT_EQ(initialisations, 2) << "the statics let go of what they hold";
    const std::size_t linesBefore = log().size();
    logLine("after the stop");
    EXPECT_EQ(log().size(), linesBefore) << "the services are the runtime's own again";

    // A new canvas is needed because the old body would hold another Held and start the helper
    // again. The world itself is not reset by a stop, which is why "startApp" is listed twice
    // below.
    world().canvas = make<TestCanvas>();
    canvas().body = [&] {
        clockAtThreadStart.push_back(System::currentTimeMillis());
        for (;;) {
            Thread::sleep(20);
        }
    };
    startGame(game, services());
    runTick();
    EXPECT_TRUE(gameStarted());
    // One run for each of the two starts and one for the stop between them.
    EXPECT_EQ(initialisations, 3);
    EXPECT_EQ(world().midletEvents, (std::vector<std::string>{"startApp", "startApp"}));
    ASSERT_EQ(clockAtThreadStart.size(), 2u);
    EXPECT_EQ(clockAtThreadStart[1], clockAtThreadStart[0]) << "the clock starts over";
}

TEST_F(GameTest, StopBeforeTheFirstTickAndBeforeAnyStartDoesNoHarm) {
    // The fixture's TearDown also calls stopGame after cases that have already stopped their game,
    // so it depends on this being harmless.
    stopGame();
    EXPECT_FALSE(gameStarted());
    canvas().body = [] {
        for (;;) {
            Thread::sleep(20);
        }
    };
    start();
    // The game thread has been started but no tick has given it a turn, so its body has not begun.
    stopGame();
    EXPECT_FALSE(gameStarted());
    world().canvas = make<TestCanvas>();
    start();
    runTick();
    EXPECT_EQ(canvas().events, std::vector<std::string>{"show"});
}

TEST_F(GameTest, AStopAskedForByTheGamesOwnThreadIsRefused) {
    int frames = 0;
    canvas().body = [&frames] {
        for (;;) {
            // A stop unwinds the threads' stacks, and this call stands on one of them. It returns
            // without stopping anything, and the loop goes on.
            stopGame();
            ++frames;
            Thread::sleep(20);
        }
    };
    start();
    runTick();
    const int afterFirstTick = frames;
    runTick();
    EXPECT_TRUE(gameStarted());
    EXPECT_GT(afterFirstTick, 0);
    EXPECT_GT(frames, afterFirstTick) << "the thread runs on";
}

} // namespace
