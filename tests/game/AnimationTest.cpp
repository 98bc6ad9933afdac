/*
 * Checks how sprites advance through their animations, how frames and images are drawn, and what a
 * bank answers about boxes, parts, lengths and bounds. The playback tests build a one-animation
 * bank, start it and feed it milliseconds, then compare step, time and position. The drawing tests
 * render into small pictures and compare pixels, while the bank queries share a fixture with one
 * filled and one empty frame. The last tests pin the text of the state digest and of the method
 * trace, where the order of the lines matters.
 */
#include "game/g.h"
#include "game/j.h"
#include "game/o.h"
#include "game/p.h"
#include "runtime/lang/Trace.h"
#include "tests/game/DrawFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace j2me {
namespace {

using datakit::Animation;
using datakit::AnimationBank;
using datakit::AnimationStep;
using test::bankOf;

// The frame comes last among the parameters but fourth in the step, so the initialiser does not
// follow the parameter order.
AnimationStep stepOf(int duration, int dx = 0, int dy = 0, int tween = 0, int keyLevel = 0, int frame = 0) {
    return {duration, keyLevel, tween, frame, dx, dy};
}

// A sprite playing animation 0 of a bank with that one animation over empty frames.
Ref<o> spritePlaying(Animation animation, int32_t transform = 0) {
    AnimationBank bank;
    // Four empty frames let a step name any frame from 0 to 3 without drawing anything.
    bank.frames.resize(4);
    bank.animations = {std::move(animation)};
    Ref<o> sprite = make<o>();
    sprite->a(bankOf(bank));
    sprite->e(transform);
    sprite->a_v(0);
    return sprite;
}

TEST(AnimatedSprite, PlaysOnceThenHoldsItsLastStep) {
    Ref<o> sprite = spritePlaying(
        {1, {stepOf(100, 0, 0, 0, 0, 0), stepOf(100, 0, 0, 0, 0, 1), stepOf(100, 0, 0, 0, 0, 2)}});
    EXPECT_TRUE(sprite->a_z(250));
    EXPECT_EQ(sprite->step, 2);
    EXPECT_EQ(sprite->stepTime, 50);
    EXPECT_EQ(sprite->d(), 2);
    // The 50 ms already spent plus 100 overrun the last step, so stepTime is held at its full 100
    // and the last loop is used up.
    EXPECT_FALSE(sprite->a_z(100));
    EXPECT_EQ(sprite->step, 2);
    EXPECT_EQ(sprite->stepTime, 100);
    EXPECT_EQ(sprite->loopsLeft, 0);
    EXPECT_FALSE(sprite->a_z(100));
    EXPECT_EQ(sprite->step, 2);
}

TEST(AnimatedSprite, LoopCountZeroShowsTheFirstStepOnly) {
    // The steps carry offsets 5 and 9, yet x stays at 30: with a loop count of 0 not even the
    // first step's offset is applied. The call still records the position, so previousX becomes
    // 30.
    Ref<o> sprite = spritePlaying({0, {stepOf(10, 5), stepOf(10, 9)}});
    sprite->c_v(30);
    EXPECT_FALSE(sprite->a_z(500));
    EXPECT_EQ(sprite->step, 0);
    EXPECT_EQ(sprite->e(), 30);
    EXPECT_EQ(sprite->previousX, 30);
    // An animation without steps does not run either.
    Ref<o> empty = spritePlaying({-1, {}});
    EXPECT_FALSE(empty->a_z(10));
}

TEST(AnimatedSprite, RepeatedPassesKeepTheGroundCovered) {
    Ref<o> endless = spritePlaying({-1, {stepOf(100, 0), stepOf(100, 10)}});
    // Each pass ends 10 further on and the next one starts from there: step 1 gives 10, step 0 of
    // the second pass adds 0, its step 1 gives 20, and so on.
    const int16_t expected[] = {10, 10, 20, 20, 30};
    for (int16_t x : expected) {
        EXPECT_TRUE(endless->a_z(100));
        EXPECT_EQ(endless->x, x);
    }
    Ref<o> twice = spritePlaying({2, {stepOf(100, 0), stepOf(100, 10)}});
    // 300 ms are one pass of 200 and the first step of the second, so the sprite is at 10 + 10.
    // The next 100 ms end the last pass without moving it.
    EXPECT_TRUE(twice->a_z(300));
    EXPECT_EQ(twice->x, 20);
    EXPECT_FALSE(twice->a_z(100));
    EXPECT_EQ(twice->x, 20);
    EXPECT_EQ(twice->b(), 0);
}

TEST(AnimatedSprite, TweenedStepsMoveInBetween) {
    Ref<o> sprite = spritePlaying({1, {stepOf(100, 0, 0, 1), stepOf(100, 40, -8)}});
    // The first step glides from (0, 0) to the next step's (40, -8): 50 of 100 ms give half of
    // that, 75 give three quarters, and 100 reach the second step itself.
    const struct {
        int32_t dt;
        int16_t x, y;
    } moves[] = {{50, 20, -4}, {25, 30, -6}, {25, 40, -8}};
    for (auto move : moves) {
        sprite->a_z(move.dt);
        EXPECT_EQ(sprite->x, move.x);
        EXPECT_EQ(sprite->y, move.y);
    }
    // At the end of a repeating animation the tween heads for the next pass's first step.
    Ref<o> endless = spritePlaying({-1, {stepOf(100, 4), stepOf(100, 10, 0, 1)}});
    endless->a_z(0);
    EXPECT_EQ(endless->x, 4);
    // 150 ms are 50 ms into step 1, halfway between its 10 and the next pass's first offset, 10 +
    // 4 = 14, hence 12.
    endless->a_z(150);
    EXPECT_EQ(endless->x, 12);
    endless->a_z(50);
    EXPECT_EQ(endless->x, 14);
}

TEST(AnimatedSprite, MotionTurnsWithTheTransform) {
    // Bit 1 of the transform negates x, bit 0 negates y, and from 4 upwards dx and dy change
    // places first: transform 5 turns (10, 3) into (3, 10) and then into (-3, 10).
    const struct {
        int32_t transform;
        int32_t dx, dy;
    } cases[] = {{0, 10, 3}, {2, -10, 3}, {1, 10, -3}, {3, -10, -3},
                 {4, 3, 10}, {5, -3, 10}, {6, 3, -10}, {7, -3, -10}};
    for (auto c : cases) {
        SCOPED_TRACE(c.transform);
        Ref<o> sprite = spritePlaying({1, {stepOf(100), stepOf(100, 10, 3)}}, c.transform);
        sprite->c_v(100);
        sprite->d_v(200);
        sprite->a_z(100);
        EXPECT_EQ(sprite->e(), 100 + c.dx);
        EXPECT_EQ(sprite->f(), 200 + c.dy);
        EXPECT_EQ(sprite->b(), c.dx);
        EXPECT_EQ(sprite->c(), c.dy);
        EXPECT_EQ(sprite->previousX, 100);
    }
}

TEST(AnimatedSprite, KeyStepsStopTheAdvance) {
    Ref<o> sprite = spritePlaying({1, {stepOf(10), stepOf(10, 0, 0, 0, 3), stepOf(10)}});
    // Step 0 takes 10 of the 100 ms. Step 1 has a key level, so the advance stops there and keeps
    // the other 90 as stepTime.
    EXPECT_TRUE(sprite->a_z(100));
    EXPECT_EQ(sprite->step, 1);
    EXPECT_EQ(sprite->stepTime, 90);
    EXPECT_EQ(sprite->lastKeyStep, 1);
    // Even a call with 0 ms goes on, because the saved 90 ms exceed the key step's 10. What is
    // left also outlasts step 2, so the animation ends and the call answers false.
    EXPECT_FALSE(sprite->a_z(0));
    EXPECT_EQ(sprite->step, 2);
    EXPECT_EQ(sprite->lastKeyStep, 2);
}

TEST(AnimatedSprite, RepeatingStepsOfNoTimeDoNotHang) {
    // Such steps use up no time, so a loop that runs until the time is spent would never finish;
    // the test passes only if both calls return.
    Ref<o> sprite = spritePlaying({-1, {stepOf(0, 1), stepOf(0, 2)}});
    EXPECT_TRUE(sprite->a_z(10));
    EXPECT_TRUE(sprite->a_z(0));
}

TEST(AnimatedSprite, JumpingToAStepDoesNotMoveTheSprite) {
    Ref<o> sprite = spritePlaying({1, {stepOf(100), stepOf(100, 10), stepOf(100, 30, 5, 0, 0, 3)}});
    // The jump takes the offset (30, 5) of step 2 as already covered. Playback from the start
    // differs: there a call with 0 ms does apply the first step's offset.
    sprite->b_v(2);
    EXPECT_EQ(sprite->d(), 3);
    sprite->a_z(0);
    EXPECT_EQ(sprite->x, 0);
    EXPECT_EQ(sprite->y, 0);
}

// A 4 × 4 sheet in one colour and a sprite image over all of it anchored at its top-left corner.
Arr<Ref<j>> solidImages() {
    Arr<Ref<j>> images = newArray<Ref<j>>(2);
    // The ten values begin with left, top, sheet x, sheet y, width and height. Image 1 has left -4
    // and top -8 at 8 × 8, which puts the anchor at its bottom middle.
    images[0] = test::spriteOf(test::pictureOf(4, 4, 0xFFFF0000), {0, 0, 0, 0, 4, 4, 0, 0, 0, 0});
    images[1] = test::spriteOf(test::pictureOf(8, 8, 0xFF00FF00), {-4, -8, 0, 0, 8, 8, 0, 0, 0, 0});
    return images;
}

// The columns of row y that are not background.
std::vector<int32_t> drawnColumns(const Ref<Image>& picture, int32_t y) {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < picture->width; ++x) {
        // Only opaque black counts as background, so the picture must have been filled with it
        // beforehand.
        if (test::pixelAt(picture, x, y) != 0xFF000000) {
            columns.push_back(x);
        }
    }
    return columns;
}

TEST(FrameDrawing, PartOffsetsMirrorWithTheFrame) {
    AnimationBank bank;
    bank.frames = {{{{0, 5, 0, 0}}, {}}, {{{0, 5, 0, 2}}, {}}};
    Ref<g> frames = bankOf(bank, solidImages());
    // The offset follows the part's and the frame's transforms combined. Frame 1's part is
    // mirrored itself, so under transform 0 it lands at 20 - 5 - 4 = 11, and a frame transform of
    // 2 cancels that and gives 20 + 5 = 25.
    const struct {
        int32_t frame, transform;
        std::vector<int32_t> columns;
    } cases[] = {
        {0, 0, {25, 26, 27, 28}},
        {0, 2, {11, 12, 13, 14}}, // 5 pixels left of the anchor at 20
        {1, 0, {11, 12, 13, 14}},
        {1, 2, {25, 26, 27, 28}},
    };
    for (const auto& c : cases) {
        Ref<Image> picture = test::pictureOf(40, 20, 0xFF000000);
        frames->a(picture->getGraphics(), c.frame, 20, 10, c.transform);
        EXPECT_EQ(drawnColumns(picture, 10), c.columns) << c.frame << " " << c.transform;
        // The image is shared by all draws, so its own left offset must be the same after a
        // mirrored one.
        EXPECT_EQ(frames->images[0]->a_s, 0);
    }
}

TEST(FrameDrawing, ClippedDrawsCutTheMatchingSideOfTheSource) {
    Ref<Image> sheet = test::pictureOf(8, 6, 0);
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            // x * 16 + y + 1 differs for every pixel and is at least 1, so a shifted or mirrored
            // source shows up and no pixel looks like background.
            sheet->pixels[static_cast<std::size_t>(y * 8 + x)] =
                0xFF000000u | static_cast<uint32_t>(x * 16 + y + 1);
        }
    }
    Ref<j> sprite = test::spriteOf(sheet, {-2, -1, 1, 1, 6, 4, 0, 0, 0, 0});
    for (int32_t t = 0; t < 8; ++t) {
        SCOPED_TRACE(t);
        Ref<Image> whole = test::pictureOf(30, 30, 0xFF000000);
        sprite->a(whole->getGraphics(), 12, 12, t);
        Ref<Image> clipped = test::pictureOf(30, 30, 0xFF000000);
        Ref<Graphics> graphics = clipped->getGraphics();
        graphics->setClip(11, 11, 3, 2);
        sprite->a(graphics, 12, 12, t);
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 30; ++x) {
                // The clip covers columns 11 to 13 and rows 11 and 12. Inside it the pixels must
                // equal those of the unclipped draw, and outside it the background must remain.
                bool inside = x >= 11 && x < 14 && y >= 11 && y < 13;
                ASSERT_EQ(test::pixelAt(clipped, x, y), inside ? test::pixelAt(whole, x, y) : 0xFF000000)
                    << x << "," << y;
            }
        }
        // Wholly outside the clip nothing is drawn, not even an empty region.
        graphics->setClip(0, 0, 2, 2);
        sprite->a(graphics, 12, 12, t);
    }
}

TEST(SpriteImage, ValuesFillTheFieldsAndMeasureUnderTransforms) {
    Ref<j> sprite = test::spriteOf(test::pictureOf(1, 1, 0), {-3, -7, 1, 2, 10, 20, 5, 6, 7, 8});
    EXPECT_EQ(std::vector<int32_t>({sprite->c, sprite->d, sprite->e, sprite->f, sprite->g, sprite->h}),
              std::vector<int32_t>({1, 2, 5, 6, 7, 8}));
    // Mirroring measures from the far side: under 2 the left is 3 - 10 = -7, under 1 the top is 7
    // - 20 = -13. From 4 on width and height change places, and so do left and top: under 5 the
    // left is 7 - 20 = -13.
    const struct {
        int32_t t, left, top, width, height;
    } cases[] = {{0, -3, -7, 10, 20},
                 {2, -7, -7, 10, 20},
                 {1, -3, -13, 10, 20},
                 {4, -7, -3, 20, 10},
                 {5, -13, -3, 20, 10}};
    for (auto c : cases) {
        EXPECT_EQ(sprite->a_i(c.t), c.left) << c.t;
        EXPECT_EQ(sprite->b_i(c.t), c.top) << c.t;
        EXPECT_EQ(sprite->c_i(c.t), c.width) << c.t;
        EXPECT_EQ(sprite->d_i(c.t), c.height) << c.t;
    }
}

// Frame 0 has two parts and two boxes of kinds 1 and 2; frame 1 is empty. The first animation
// starts on the empty frame, the second on the filled one.
class BankQueries : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationBank data;
        data.frames = {{{{1, 5, 6, 2}, {0, -1, 0, 0}}, {{2, 3, 10, 20, 1}, {-4, -5, 6, 7, 2}}}, {{}, {}}};
        data.animations = {{1, {stepOf(100, 0, 0, 0, 0, 1), stepOf(250)}}, {-1, {stepOf(40, 0, 0, 0, 0, 0)}}};
        bank = bankOf(data, solidImages());
    }
    // The call returns how many boxes it wrote, five numbers each, and the array has room for
    // both. A kind of -1 takes boxes of every kind.
    std::vector<int32_t> boxes(int32_t t, int32_t kind) {
        Arr<int32_t> out = newArray<int32_t>(10);
        int32_t count = bank->a(0, t, out, kind);
        return std::vector<int32_t>(out->begin(), out->begin() + count * 5);
    }
    std::vector<int32_t> parts(int32_t t) {
        Arr<int32_t> out = newArray<int32_t>(8);
        int32_t count = bank->a(0, t, out);
        return std::vector<int32_t>(out->begin(), out->begin() + count * 4);
    }
    Ref<g> bank;
};

TEST_F(BankQueries, BoxesAndPartsTurnWithTheTransform) {
    EXPECT_EQ(boxes(0, -1), (std::vector<int32_t>{2, 3, 10, 20, 1, -4, -5, 6, 7, 2}));
    // The mirrored left is -x - width: -2 - 10 = -12 and 4 - 6 = -2.
    EXPECT_EQ(boxes(2, -1), (std::vector<int32_t>{-12, 3, 10, 20, 1, -2, -5, 6, 7, 2}));
    EXPECT_EQ(boxes(1, 2), (std::vector<int32_t>{-4, -2, 6, 7, 2}));
    EXPECT_EQ(boxes(0, 5), std::vector<int32_t>{});
    EXPECT_EQ(parts(0), (std::vector<int32_t>{1, 5, 6, 2, 0, -1, 0, 0}));
    // Transforms combine: the part's own 2 under 3 becomes 1, and 0 under 3 becomes 3.
    EXPECT_EQ(parts(3), (std::vector<int32_t>{1, -5, -6, 1, 0, 1, 0, 3}));
    EXPECT_EQ(bank->c(), 2);
    // The sprite asks for its current frame under its own transform.
    Ref<o> sprite = make<o>();
    sprite->a(bank);
    sprite->a_v(1);
    sprite->e(2);
    Arr<int32_t> out = newArray<int32_t>(10);
    EXPECT_EQ(sprite->a(out, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(out->begin(), out->begin() + 5), (std::vector<int32_t>{-2, -5, 6, 7, 2}));
    // Without a kind the call writes parts, four numbers each, so out[1] is the first part's x, 5
    // mirrored to -5.
    EXPECT_EQ(sprite->a(out), 2);
    EXPECT_EQ(out[1], -5);
}

TEST_F(BankQueries, PointsFindTheirBox) {
    // The answer is the index of the box that holds the point, or -1. Box 0 spans x 2 to 12 and y
    // 3 to 23, so it holds (5, 10); limited to kind 2 the same point finds nothing.
    EXPECT_EQ(bank->a(0, 0, -1, 5, 10), 0);
    EXPECT_EQ(bank->a(0, 0, -1, -3, -3), 1);
    EXPECT_EQ(bank->a(0, 0, 2, 5, 10), -1);
    EXPECT_EQ(bank->a(0, 2, -1, -5, 10), 0);
    EXPECT_EQ(bank->a(0, 0, -1, 50, 50), -1);
    EXPECT_EQ(bank->a(1, 0, -1, 0, 0), -1);
}

TEST_F(BankQueries, CountsLengthsAndBounds) {
    EXPECT_EQ(bank->a(), 2);
    EXPECT_EQ(bank->b(), 2);
    EXPECT_EQ(bank->a_i(0), 2);
    Arr<int32_t> lengths = newArray<int32_t>(2);
    // 350 is animation 0 alone, 100 + 250, and not the sum of both animations, 390.
    EXPECT_EQ(bank->a_i(lengths), 350);
    EXPECT_EQ(lengths[1], 40);
    // Image 1 (8 × 8, anchored at its bottom middle) at (5, 6) mirrored, image 0 at (-1, 0).
    Arr<int32_t> bounds = newArray<int32_t>(4);
    // Image 1 covers x -9 to -1 and y -2 to 6, image 0 covers x -1 to 3 and y 0 to 4; together
    // they start at (-9, -2) and measure 12 × 8.
    bank->a_v(bounds);
    EXPECT_EQ(std::vector<int32_t>(bounds->begin(), bounds->end()), (std::vector<int32_t>{-9, -2, 12, 8}));
    Ref<p> frame = bank->b(0);
    EXPECT_EQ(frame->frame, 1);
    frame = bank->a_Lp(0);
    EXPECT_EQ(std::vector<int32_t>({frame->a_i(0), frame->b_i(0), frame->c_i(0), frame->d_i(0)}),
              std::vector<int32_t>({-9, -2, 12, 8}));
    // Mirrored, the bounds start at 9 - 12 = -3.
    EXPECT_EQ(frame->a_i(2), -3);
}

TEST(BankTween, InterpolatesInStepsOf4096ths) {
    Ref<g> bank = make<g>();
    // The fraction is cut to whole 4096ths first: 1 of 3 ms is 1365, and 3 * 1365 / 4096 drops to
    // 0 where exact arithmetic gives 1. Mode 0 keeps the start value, and a duration of 0 does so
    // too instead of dividing by it.
    const struct {
        int32_t from, to, time, duration, mode, value;
    } cases[] = {{0, 40, 50, 100, 1, 20}, {0, 40, 50, 100, 0, 0}, {10, -10, 25, 100, 2, 5},
                 {0, 3, 1, 3, 1, 0},      {5, 9, 0, 0, 1, 5},     {0, 100, 100, 100, 3, 100}};
    for (auto c : cases) {
        EXPECT_EQ(bank->b(c.from, c.to, c.time, c.duration, c.mode), c.value);
    }
}

TEST(DrawableState, DigestListsTheSpriteFieldsInOrder) {
    Ref<o> sprite = spritePlaying({1, {stepOf(100)}}, 2);
    sprite->c_v(-1);
    sprite->d_v(7);
    std::vector<std::string> lines;
    DigestContext context;
    context.lines = &lines;
    context.prefix = "n.sprite.";
    sprite->digest(context);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"n.sprite.animation=0", "n.sprite.step=0", "n.sprite.loopsLeft=1",
                                        "n.sprite.stepTime=0", "n.sprite.lastKeyStep=0", "n.sprite.bank=1",
                                        "n.sprite.offsetX=0", "n.sprite.offsetY=0", "n.sprite.transform=2",
                                        "n.sprite.x=18446744073709551615", "n.sprite.y=7",
                                        "n.sprite.previousX=0", "n.sprite.previousY=0"}));
    lines.clear();
    context.prefix = "";
    test::spriteOf(nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})->digest(context);
    // The digest order is not the order of the ten values: the fifth and sixth, i and j, are
    // printed before e to h.
    EXPECT_EQ(lines, (std::vector<std::string>{"a_LImage=0", "a_s=1", "b=2", "c=3", "d=4", "i=5", "j=6",
                                               "e=7", "f=8", "g=9", "h=10"}));
}

TEST(DrawableState, DrawingASpriteTracesEachMethodOnce) {
    AnimationBank data;
    data.frames = {{{{0, 0, 0, 0}}, {}}};
    data.animations = {{1, {stepOf(100)}}};
    Ref<o> sprite = make<o>();
    sprite->a(bankOf(data, solidImages()));
    sprite->a_v(0);
    Ref<Image> picture = test::pictureOf(10, 10, 0xFF000000);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    setTraceStream(file);
    sprite->a(picture->getGraphics());
    // Tracing stops before the file is read back, so nothing more is written to it and it can be
    // closed. The expected lines run from the outermost call to the innermost.
    setTraceStream(nullptr);
    std::rewind(file);
    std::string text;
    for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) {
        text.push_back(static_cast<char>(ch));
    }
    std::fclose(file);
    EXPECT_EQ(text, "o.a(Ljavax/microedition/lcdui/Graphics;)V\n"
                    "o.a(Ljavax/microedition/lcdui/Graphics;III)V\n"
                    "g.a(Ljavax/microedition/lcdui/Graphics;IIII)V\n"
                    "j.a(Ljavax/microedition/lcdui/Graphics;III)V\n");
    EXPECT_EQ(test::pixelAt(picture, 0, 0), 0xFFFF0000);
}

} // namespace
} // namespace j2me
