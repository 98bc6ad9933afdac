// The screens' own numbers: the layout metrics and menu places for any screen size, the fade, and
// where the loading screen's bar and the soft-key bar are drawn.
#include "game/PortConfig.h"
#include "game/o.h"
#include "runtime/lcdui/Recording.h"
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace j2me::rules {
namespace {

using ScreenRules = RulesWorld;

// The size 641 x 361 divides unevenly and so pins the rounding: twice a third of the width is 2 *
// 213 = 426, where 2 * 641 / 3 would give 427.
TEST_F(ScreenRules, LayoutMetricsForAnyScreen) {
    for (auto [w, h] : {std::pair{800, 480}, {1120, 480}, {854, 480}, {641, 361}}) {
        n::veyralustBanner = make<o>();
        n::layout(w, h);
        const std::string what = std::to_string(w) + " x " + std::to_string(h);
        EXPECT_EQ(n::W, w) << what;
        EXPECT_EQ(n::H_, h) << what;
        EXPECT_EQ(n::halfW, w / 2) << what;
        EXPECT_EQ(n::halfH, h / 2) << what;
        EXPECT_EQ(n::thirdW, w / 3) << what;
        EXPECT_EQ(n::thirdH, h / 3) << what;
        EXPECT_EQ(n::doubleW, 2 * w) << what;
        EXPECT_EQ(n::hMinus68, h - 68) << what;
        EXPECT_EQ(n::hMinus58, h - 58) << what;
        EXPECT_EQ(n::wMinus20, w - 20) << what;
        EXPECT_EQ(n::wMinus62, w - 62) << what;
        EXPECT_EQ(n::playHeight, h - 54) << what;
        EXPECT_EQ(n::playThird, (h - 54) / 3) << what;
        // The same as three times the play height, 3 * (h - 54).
        EXPECT_EQ(n::tripleHMinus162, 3 * h - 162) << what;
        EXPECT_EQ(n::twoThirdsW, 2 * (w / 3)) << what;
        EXPECT_EQ(n::halfHPlus25, h / 2 + 25) << what;
        EXPECT_EQ(n::quarterH, h / 4) << what;
        EXPECT_EQ(n::halfHPlusEighth, h / 2 + h / 8) << what;
        EXPECT_EQ(n::bannerX, (w - 240) / 2) << what;
        EXPECT_EQ(n::veyralustBanner->y, h) << what;
        for (int32_t screen : {5, 7, 8}) {
            // The menu's place depends on the screen current at the time of the layout, so the
            // screen is set first and the layout run again. At a height of 480 the menu starts at
            // 434 on screen 5 and at 240 on the other two.
            n::screen = screen;
            n::layout(w, h);
            EXPECT_EQ(n::menuX, 30) << what;
            EXPECT_EQ(n::menuY, screen == 5 ? h - 46 : h / 2) << what << ", screen " << screen;
            EXPECT_EQ(n::menuWidth, w - 60) << what;
        }
    }
}

TEST_F(ScreenRules, TheFadeRunsOutWithTheTicks) {
    struct Case {
        bool in;
        int32_t time;
        int32_t tick;
        int32_t timeAfter;
        int32_t alpha;
        bool running;
    };
    // Fading in, the alpha is the time left; fading out, it is 256 less that time, so 236 left
    // gives 20. A time of 280 gives 24, which is 280 - 256. A tick longer than the time left stops
    // at 0, and the end has alpha 0 in both directions, while 1 ms left still counts as running.
    const Case cases[] = {
        {true, 256, 20, 236, 236, true}, {true, 300, 20, 280, 24, true}, {true, 15, 20, 0, 0, false},
        {false, 256, 20, 236, 20, true}, {false, 20, 20, 0, 0, false},   {true, 20, 19, 1, 1, true},
    };
    for (const Case& c : cases) {
        // Exactly one of the two flags is set, so each case runs a single fade.
        n::fadingIn = c.in;
        n::fadingOut = !c.in;
        n::fadeTime = c.time;
        canvas->c_i_ = c.tick; // the canvas base's length of this tick
        n::screen = 60;        // a screen whose tick does nothing else
        canvas->e();
        const std::string what = std::string(c.in ? "in" : "out") + " from " + std::to_string(c.time);
        EXPECT_EQ(n::fadeTime, c.timeAfter) << what;
        EXPECT_EQ(n::fadeAlpha, c.alpha) << what;
        EXPECT_EQ(n::fadingIn || n::fadingOut, c.running) << what;
    }
}

// Checks what is drawn by the recorded drawing commands instead of by pixels. A test sets the
// screen, calls paint() and then looks through the latest recording, which holds until the next
// paint.
class ScreenPaintRules : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        PortConfig::clinit();
        // No fade is left running, so the recording shows the screen's own drawing.
        n::fadeTime = 0;
        n::fadingIn = n::fadingOut = false;
        screen = test::pictureOf(800, 480, 0xFF000000u);
    }
    void TearDown() override {
        // paint() switches interpolation on for the whole program, so it is switched off again
        // before the next test.
        setInterpolation(false);
        RulesWorld::TearDown();
    }

    void paint() {
        Ref<Graphics> g = screen->getGraphics();
        setInterpolation(true);
        beginRecording(*g);
        // The exception is caught as text so that the recording is ended in every case; the
        // assertion, which leaves the function, comes only after that.
        std::string thrown = test::javaExceptionOf([&] { canvas->drawGame(g); });
        endRecording();
        ASSERT_EQ(thrown, "");
    }

    // Every filled rectangle with its colour (without alpha).
    static std::vector<std::array<int32_t, 5>> fills() {
        std::vector<std::array<int32_t, 5>> found;
        for (const DrawCommand& command : recording().latest.commands) {
            if (const auto* fill = std::get_if<recorded::FillRect>(&command.shape)) {
                found.push_back({fill->x, fill->y, fill->width, fill->height,
                                 static_cast<int32_t>(command.color & 0xFFFFFFu)});
            }
        }
        return found;
    }

    // Place, size and colour must all match exactly. The order of drawing is not checked, so a
    // rectangle that is painted over later still counts.
    static bool has(const std::vector<std::array<int32_t, 5>>& list, std::array<int32_t, 5> wanted) {
        return std::find(list.begin(), list.end(), wanted) != list.end();
    }

    Ref<Image> screen;
};

// The bar stands at (W/2 - 32, H/2 + 10): a 64 x 2 ground, a 63 x 1 outline, and 32 squares of
// 2 x 2, lit up to the loading step.
TEST_F(ScreenPaintRules, TheLoadingBarShowsTheStep) {
    // The first step, one in the middle and the last one. On the 800 x 480 screen the bar's corner
    // is at 400 - 32 = 368 and 240 + 10 = 250.
    for (int32_t step : {0, 5, 31}) {
        n::screen = 1;
        n::loadTarget = 5;
        n::loadStep = step;
        paint();
        std::vector<std::array<int32_t, 5>> found = fills();
        EXPECT_TRUE(has(found, {368, 250, 64, 2, 0x000022})) << "step " << step;
        for (int32_t k = 0; k < 32; ++k) {
            // The square of the current step is lit too: step 0 lights one square and step 31 all
            // 32.
            EXPECT_TRUE(has(found, {368 + 2 * k, 250, 2, 2, k > step ? 0x440000 : 0xFF0000}))
                << "square " << k << " at step " << step;
        }
        bool outline = false;
        for (const DrawCommand& command : recording().latest.commands) {
            if (const auto* rect = std::get_if<recorded::DrawRect>(&command.shape)) {
                // An outline covers one pixel more than its width and height, so 63 x 1 frames
                // exactly the 64 x 2 ground.
                outline |=
                    *rect == recorded::DrawRect{368, 250, 63, 1} && (command.color & 0xFFFFFFu) == 0xFF0000u;
            }
        }
        EXPECT_TRUE(outline) << "step " << step;
    }
}

TEST_F(ScreenPaintRules, TheSoftKeyBarLiesAlongTheBottom) {
    n::screen = 6; // the play screen has the bar
    paint();
    // The bar is 18 pixels high and black, from y 462 down to the bottom edge.
    EXPECT_TRUE(has(fills(), {0, 480 - 18, 800, 18, 0}));
    bool line = false;
    for (const DrawCommand& command : recording().latest.commands) {
        if (const auto* drawn = std::get_if<recorded::DrawLine>(&command.shape)) {
            // The line runs along the bar's top edge over the full width; its end may be the last
            // pixel, 799, or lie beyond it.
            line |= drawn->y1 == 480 - 18 && drawn->y2 == 480 - 18 && drawn->x1 == 0 && drawn->x2 >= 799 &&
                    (command.color & 0xFFFFFFu) == 0xFFFFFFu;
        }
    }
    EXPECT_TRUE(line);
}

} // namespace
} // namespace j2me::rules
