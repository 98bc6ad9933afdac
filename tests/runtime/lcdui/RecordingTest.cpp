/*
 * Checks that drawing done during a paint is stored as commands and marks, and that replaying the
 * latest recording at an alpha gives the right pixels. A typical test calls useScreen, runs
 * recordPaint once or more, then inspects the shared recording() state or compares inBetween with
 * drawnDirectly. Both of those pictures start from prePaintPicture, so what earlier paints left on
 * the screen shows in both and a difference can come only from the replayed drawing. Because the
 * state behind recording() is shared between tests, SetUp resets it, and tests that loop over
 * moves or scenes run SetUp again per case.
 */
#include "runtime/lcdui/Recording.h"

#include "runtime/lang/Exceptions.h"
#include "tests/runtime/lcdui/PictureArt.h"
#include "tests/runtime/lcdui/TestGlyphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace j2me {
namespace {

using test::artOf;
using test::blankImage;
using test::imageFromArt;

using PaintBody = std::function<void(Graphics&)>;

// Stands in for the game object an actor mark names.
class Actor final : public Object {};

class Recording : public ::testing::Test {
protected:
    // The state reset here outlives a fixture object. Interpolation is switched on because the
    // PaintsRotate test ends with it off.
    void SetUp() override {
        setGlyphRasteriser(std::make_unique<test::TestRasteriser>());
        clearRecordings();
        recording().tileRegistry.clear();
        recording().recordedPaints = 0;
        recording().prePaintPicture = nullptr;
        setInterpolation(true);
    }

    // Has to run before recordPaint, which dereferences screenGraphics. One Graphics serves the
    // whole test, so pixels, colour and font carry over from one paint to the next.
    void useScreen(int32_t width, int32_t height) {
        screen = blankImage(width, height);
        screenGraphics = screen->getGraphics();
    }

    // What the paint driver does for a recorded paint.
    void recordPaint(const PaintBody& body) {
        Graphics& g = *screenGraphics;
        // An earlier body may have left a translation behind. It is cleared before setClip,
        // because setClip takes translated coordinates and would otherwise place the full-screen
        // clip off the origin.
        g.translateX = 0;
        g.translateY = 0;
        g.setClip(0, 0, screen->width, screen->height);
        startPaintRecording(g);
        // A Java exception ends the body but not the helper, so finishPaintRecording still closes
        // the recording and the next paint can start one.
        try {
            body(g);
        } catch (JavaThrow&) {
        }
        finishPaintRecording();
    }

    // The in-between picture at alpha: the pixels before the latest paint with the paint replayed.
    Ref<Image> inBetween(double alpha) {
        // The pixels are copied into a new image, so a replay leaves prePaintPicture as it was and
        // a test can ask for several alphas of the same paint.
        Ref<Image> image = Image::createImage(screen->width, screen->height);
        image->pixels = recording().prePaintPicture->pixels;
        Ref<Graphics> g = image->getGraphics();
        EXPECT_TRUE(replayLatest(*g, alpha));
        return image;
    }

    // The same scene drawn straight onto a copy of the screen as it was before the latest paint.
    Ref<Image> drawnDirectly(const PaintBody& body) {
        Ref<Image> image = Image::createImage(screen->width, screen->height);
        image->pixels = recording().prePaintPicture->pixels;
        body(*image->getGraphics());
        return image;
    }

    Ref<Image> screen;
    Ref<Graphics> screenGraphics;
};

// Works only inside a paint body that has already recorded something: back() needs a non-empty
// vector, and current is emptied when the paint finishes.
const DrawCommand& lastCommand() {
    return recording().current.commands.back();
}

// With the translation (10, 20), the point (1, 2) has to be stored as (11, 22) and the line end
// (-3, 4) as (7, 24). Sizes and angles stay as given.
TEST_F(Recording, EveryOperationRecordsItsArgumentsInDeviceCoordinates) {
    useScreen(40, 30);
    Ref<Image> sprite = imageFromArt("\nrgb\ncmy", true, false);
    Ref<Font> font = Font::getFont(0, Font::STYLE_UNDERLINED, Font::SIZE_LARGE);
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        recorded::Shape expected;
    };
    // Rotated, the 2 by 1 region is 1 wide and 2 high.
    const Case cases[] = {
        {"fillRect", [](Graphics& g) { g.fillRect(1, 2, 3, 4); }, recorded::FillRect{11, 22, 3, 4}},
        {"drawRect", [](Graphics& g) { g.drawRect(1, 2, 0, 0); }, recorded::DrawRect{11, 22, 0, 0}},
        {"drawLine", [](Graphics& g) { g.drawLine(1, 2, -3, 4); }, recorded::DrawLine{11, 22, 7, 24}},
        {"fillArc", [](Graphics& g) { g.fillArc(1, 2, 3, 4, 5, -6); },
         recorded::FillArc{11, 22, 3, 4, 5, -6}},
        {"drawArc", [](Graphics& g) { g.drawArc(1, 2, 0, 0, 5, 6); }, recorded::DrawArc{11, 22, 0, 0, 5, 6}},
        {"fillTriangle", [](Graphics& g) { g.fillTriangle(1, 2, 3, 4, 5, 6); },
         recorded::FillTriangle{11, 22, 13, 24, 15, 26}},
        {"drawRegion after its anchor",
         [&](Graphics& g) {
             // The anchor is worked out before recording: x is 10 + 2 - 1 = 11 and y is 20 + 3 - 2
             // = 21. The command still holds the unrotated size, 2 by 1, and the source corner (1,
             // 1).
             g.drawRegion(sprite, 1, 1, 2, 1, Graphics::TRANS_ROT90, 2, 3,
                          Graphics::RIGHT | Graphics::BOTTOM);
         },
         recorded::ImageRegion{10 + 2 - 1, 20 + 3 - 2, 2, 1, 1, 1, Graphics::TRANS_ROT90, sprite}},
        {"drawString after its anchor",
         [&](Graphics& g) {
             // In the test face 'A' advances 4 and 'i' 2, so half the text width is 3, and the
             // baseline lies 4 rows below the top. The recorded corner is therefore (10, 20).
             g.setFont(font);
             g.drawString(make<String>(u"Ai"), 3, 4, Graphics::HCENTER | Graphics::BASELINE);
         },
         recorded::Text{10 + 3 - 3, 20 + 4 - 4, nullptr, font}},
    };
    for (const Case& c : cases) {
        recordPaint([&](Graphics& g) {
            // Translating first matters: the clip corner (-1, -2) is relative to it and becomes
            // (9, 18) in the checks below.
            g.translate(10, 20);
            g.setClip(-1, -2, 30, 25);
            g.setColor(0x123456);
            c.draw(g);
            // The checks run inside the body because the commands leave current when the paint
            // finishes. A failed ASSERT returns from this lambda only, so the remaining cases
            // still run.
            ASSERT_EQ(recording().current.commands.size(), 1u) << c.name;
            const DrawCommand& got = lastCommand();
            // A copy, so that the string can be cleared. The string is created inside the draw
            // function and the table cannot name it, so its characters are compared first and the
            // pointer is then set to the nullptr the table holds.
            recorded::Shape shape = got.shape;
            if (auto* text = std::get_if<recorded::Text>(&shape)) {
                EXPECT_EQ(text->text->text(), u"Ai");
                text->text = nullptr;
            }
            EXPECT_EQ(shape, c.expected) << c.name;
            EXPECT_EQ(std::tie(got.clipX, got.clipY, got.clipW, got.clipH), std::tuple(9, 18, 30, 25))
                << c.name;
            // setColor fills in the alpha, so 0x123456 is recorded as 0xFF123456.
            EXPECT_EQ(got.color, 0xFF123456u) << c.name;
            // No mark was placed, so the command belongs to the Screen mark it opened itself, at
            // index 0.
            EXPECT_EQ(got.mark, 0) << c.name;
        });
    }
    // The region and the text keep what they drew with.
    recordPaint([&](Graphics& g) { g.drawRegion(sprite, 1, 1, 2, 1, Graphics::TRANS_ROT90, 12, 23, 0); });
    EXPECT_EQ(std::get<recorded::ImageRegion>(recording().latest.commands[0].shape).image.get(),
              sprite.get());
    recordPaint([&](Graphics& g) {
        g.setFont(font);
        // Offset 1 and length 2 select 'A' and 'i'; the leading 'x' must not reach the recorded
        // text.
        Arr<char16_t> chars = newArray<char16_t>(3);
        chars[0] = u'x';
        chars[1] = u'A';
        chars[2] = u'i';
        g.drawChars(chars, 1, 2, 0, 0, 0);
    });
    const auto& chars = std::get<recorded::Text>(recording().latest.commands[0].shape);
    EXPECT_EQ(chars.text->text(), u"Ai");
    EXPECT_EQ(chars.font.get(), font.get());
}

TEST_F(Recording, OperationsThatDrawNothingOrAnotherGraphicsAreNotRecorded) {
    useScreen(10, 10);
    Ref<Image> sprite = imageFromArt("\nrg", false, false);
    recordPaint([&](Graphics& g) {
        // Fills drop out at a size of 0 or below. Outlines drop out only below 0, since the test
        // above records drawRect and drawArc with size 0 by 0. An arc with a sweep of 0 is dropped
        // as well.
        g.fillRect(0, 0, 0, 5);
        g.fillRect(0, 0, 5, -1);
        g.drawRect(0, 0, -1, 0);
        g.fillArc(0, 0, 0, 5, 0, 90);
        g.fillArc(0, 0, 5, 5, 0, 0);
        g.drawArc(0, 0, -1, 5, 0, 90);
        g.drawArc(0, 0, 5, 5, 0, 0);
        g.drawRegion(sprite, 0, 0, 0, 1, 0, 0, 0, 0);
        // Starting at column 1, a width of 2 reaches past the 2-pixel-wide sprite. The exception
        // is caught here so that the rest of the body, with its checks, still runs.
        try {
            g.drawRegion(sprite, 1, 0, 2, 1, 0, 0, 0, 0);
        } catch (JavaThrow&) {
        }
        // This is a second Graphics on the same image. It changes the screen, but recording is
        // tied to the Graphics handed to startPaintRecording, so nothing is added.
        g.target->getGraphics()->fillRect(0, 0, 2, 2);
        EXPECT_TRUE(recording().current.commands.empty());
        EXPECT_TRUE(recording().current.marks.empty());
    });
}

TEST_F(Recording, MarksTakeTheirClipAndTheFirstCommandOpensAnImplicitScreenMark) {
    useScreen(20, 20);
    Ref<Actor> hero = make<Actor>();
    recordPaint([&](Graphics& g) {
        g.setClip(1, 1, 5, 5);
        // With no mark placed yet, this fill opens a Screen mark at index 0 that takes the clip in
        // force, (1, 1, 5, 5).
        g.fillRect(0, 0, 1, 1);
        g.setClip(2, 2, 10, 10);
        placeWorldMark(-7, -8);
        // The clip changes between the world mark and the actor mark so that the two can be told
        // apart: the actor has to get (2, 2, 10, 10), not (3, 3, 4, 4).
        g.setClip(3, 3, 4, 4);
        placeActorMark(hero, 4, 5);
        g.fillRect(0, 0, 1, 1);
        placeTileLayerMark(2, -9, -10);
        placeScreenMark();
        g.fillRect(0, 0, 1, 1);
    });
    const FrameRecording& latest = recording().latest;
    ASSERT_EQ(latest.marks.size(), 5u);
    auto markSummary = [](const FrameMark& m) {
        return std::tuple(m.kind, m.index, m.x, m.y, m.clipX, m.clipY, m.clipW, m.clipH);
    };
    EXPECT_EQ(markSummary(latest.marks[0]), std::tuple(MarkKind::Screen, 0, 0, 0, 1, 1, 5, 5));
    EXPECT_EQ(markSummary(latest.marks[1]), std::tuple(MarkKind::World, 0, -7, -8, 2, 2, 10, 10));
    // An actor takes the clip of the world it stands in.
    EXPECT_EQ(markSummary(latest.marks[2]), std::tuple(MarkKind::Actor, 0, 4, 5, 2, 2, 10, 10));
    EXPECT_EQ(latest.marks[2].identity, hero.get());
    EXPECT_EQ(markSummary(latest.marks[3]), std::tuple(MarkKind::TileLayer, 2, -9, -10, 3, 3, 4, 4));
    EXPECT_EQ(markSummary(latest.marks[4]), std::tuple(MarkKind::Screen, 0, 0, 0, 3, 3, 4, 4));
    ASSERT_EQ(latest.commands.size(), 3u);
    // A command's mark is an index into marks and names the latest one placed before it. Index 1
    // is followed directly by the actor mark, and index 3 by the screen mark, so neither owns a
    // command.
    EXPECT_EQ(latest.commands[0].mark, 0);
    EXPECT_EQ(latest.commands[1].mark, 2);
    EXPECT_EQ(latest.commands[2].mark, 4);

    // Without a world mark an actor takes the clip in force; outside a paint nothing is placed.
    recordPaint([&](Graphics& g) {
        g.setClip(3, 4, 5, 6);
        placeActorMark(hero, 0, 0);
    });
    EXPECT_EQ(markSummary(recording().latest.marks[0]), std::tuple(MarkKind::Actor, 0, 0, 0, 3, 4, 5, 6));
    // The paint has finished, so these two calls have no recording to add to and must leave
    // current untouched.
    placeWorldMark(1, 1);
    placeActorMark(hero, 1, 1);
    EXPECT_TRUE(recording().current.marks.empty());
}

TEST_F(Recording, ActorMarksKeepTheirActorAlive) {
    useScreen(4, 4);
    Ref<Actor> hero = make<Actor>();
    recordPaint([&](Graphics&) { placeActorMark(hero, 0, 0); });
    Actor* address = hero.get();
    // With the test's own reference gone, the mark's keepAlive is the single owner left, hence the
    // count of 1. While it holds the actor, no new actor can be created at the same address and be
    // mistaken for it.
    hero = nullptr;
    EXPECT_EQ(recording().latest.marks[0].keepAlive.get(), address);
    EXPECT_EQ(recording().latest.marks[0].keepAlive->referenceCount(), 1);
}

TEST_F(Recording, TileBuffersAreCopiedOncePerPaintWhenFirstDrawn) {
    useScreen(10, 10);
    Ref<Image> buffer = blankImage(4, 2, 0xFFFF0000u);
    Ref<Image> other = blankImage(4, 2);
    markTileLayer(0, buffer, 4, 2, 0, 0, true); // outside a paint: registers, places nothing
    markTileLayer(1, other, 4, 0, 0, 0, true);  // a step of 0: not registered
    markTileLayer(1, other, 4, 2, 0, 0, false); // not wrapped: not registered
    // Of the three calls only the first registers. The other image must stay out, because the last
    // part of this test expects it to be recorded without a copy.
    EXPECT_EQ(recording().tileRegistry.size(), 1u);
    registerTileImage(buffer, 3, 1); // a second registration replaces the steps
    recordPaint([&](Graphics& g) {
        // The first draw of a registered buffer in a paint takes the copy, here while the buffer
        // is still red.
        g.drawImage(buffer, 0, 0, 0);
        buffer->getGraphics()->fillRect(0, 0, 4, 2); // the game redraws its buffer within the paint
        // The buffer is black by now, but this draw shares the copy made by the first one, so the
        // recording still refers to the red pixels.
        g.drawRegion(buffer, 1, 0, 2, 2, 0, 5, 0, 0);
        g.drawImage(other, 0, 5, 0);
    });
    const std::vector<DrawCommand>& commands = recording().latest.commands;
    ASSERT_EQ(commands.size(), 3u);
    const auto& first = std::get<recorded::ImageRegion>(commands[0].shape);
    const auto& second = std::get<recorded::ImageRegion>(commands[1].shape);
    const auto& third = std::get<recorded::ImageRegion>(commands[2].shape);
    EXPECT_TRUE(first.tiled);
    // The steps are 3 and 1 from registerTileImage, not the 4 and 2 of the first registration.
    EXPECT_EQ(std::tie(first.stepX, first.stepY), std::tuple(3, 1));
    EXPECT_NE(first.image.get(), buffer.get());
    EXPECT_EQ(first.image.get(), second.image.get());
    EXPECT_TRUE(first.image->isMutable());
    EXPECT_EQ(first.image->pixels, std::vector<uint32_t>(8, 0xFFFF0000u));
    EXPECT_FALSE(third.tiled);
    // An unregistered image is recorded by reference, so this is the very object that was drawn.
    EXPECT_EQ(third.image.get(), other.get());

    // The next paint takes a fresh copy.
    recordPaint([&](Graphics& g) { g.drawImage(buffer, 0, 0, 0); });
    auto firstImage = [](const FrameRecording& paint) {
        return std::get<recorded::ImageRegion>(paint.commands[0].shape).image;
    };
    EXPECT_EQ(firstImage(recording().latest)->pixels, std::vector<uint32_t>(8, 0xFF000000u));
    // The black copy in latest has not touched the red one in previous, so the two paints own
    // separate pictures.
    EXPECT_EQ(firstImage(recording().previous)->pixels, std::vector<uint32_t>(8, 0xFFFF0000u));
}

TEST_F(Recording, PaintsRotateThroughLatestAndPrevious) {
    useScreen(4, 4);
    // Nothing has been recorded yet, so the replay declines and returns false.
    EXPECT_FALSE(replayLatest(*screenGraphics, 1.0));
    // Widths 1, 2 and 3 identify the paints. After the third, latest holds 3, previous holds 2 and
    // the first paint is gone.
    recordPaint([](Graphics& g) { g.fillRect(0, 0, 1, 1); });
    recordPaint([](Graphics& g) { g.fillRect(0, 0, 2, 2); });
    recordPaint([](Graphics& g) { g.fillRect(0, 0, 3, 3); });
    RecordingState& state = recording();
    EXPECT_EQ(state.recordedPaints, 3);
    EXPECT_TRUE(state.latest.valid);
    EXPECT_EQ(std::get<recorded::FillRect>(state.latest.commands[0].shape).width, 3);
    EXPECT_TRUE(state.previous.valid);
    EXPECT_EQ(std::get<recorded::FillRect>(state.previous.commands[0].shape).width, 2);
    EXPECT_FALSE(state.current.valid);
    EXPECT_TRUE(state.current.commands.empty());
    // Recording is detached between paints, so drawing outside one adds nothing.
    EXPECT_EQ(state.recordingGraphics.get(), nullptr);

    // An unrecorded paint breaks the chain: both recordings become invalid and the count returns
    // to 0, so a later replay cannot start from an outdated paint.
    paintNotRecorded();
    EXPECT_EQ(state.recordedPaints, 0);
    EXPECT_FALSE(state.latest.valid);
    EXPECT_FALSE(state.previous.valid);
    EXPECT_FALSE(replayLatest(*screenGraphics, 1.0));

    recordPaint([](Graphics& g) { g.fillRect(0, 0, 1, 1); });
    // Switching on what is already on must keep the recording; switching it off discards it.
    setInterpolation(true);
    EXPECT_TRUE(state.latest.valid);
    setInterpolation(false);
    EXPECT_FALSE(state.latest.valid);
}

TEST_F(Recording, ReplayDrawsNothingIntoTheRecording) {
    useScreen(4, 4);
    recordPaint([](Graphics& g) { g.fillRect(0, 0, 1, 1); });
    // Recording is opened on the very Graphics that the replay draws to. Unless replaying
    // suppresses it, the replayed fill would be appended to current.
    beginRecording(*screenGraphics);
    ASSERT_TRUE(replayLatest(*screenGraphics, 1.0));
    EXPECT_TRUE(recording().current.commands.empty());
    EXPECT_FALSE(recording().replaying);
    // Closes the recording opened by hand, so that none is left running in the shared state.
    endRecording();
}

// A paint that uses every operation, clips, translations, fonts, images with and without alpha,
// and a wrap-around tile layer, with everything placed according to the tick.
class FullPaint {
public:
    FullPaint() {
        sprite = imageFromArt(R"(
_hrr_
hgggb
_ybc_)",
                              true, false);
        opaque = imageFromArt("\nrgb\ncmy\nw.#", false, false);
        buffer = Image::createImage(40, 24);
        Ref<Graphics> bg = buffer->getGraphics();
        for (int32_t y = 0; y < 24; ++y) {
            // Red is x * 6, at most 234, and green is y * 10, at most 230. Neither overflows its
            // byte, so no two pixels of the buffer are alike and a shift by one pixel shows up.
            for (int32_t x = 0; x < 40; ++x) {
                bg->color = 0xFF000000u | static_cast<uint32_t>(x * 6) << 16 |
                            static_cast<uint32_t>(y * 10) << 8 | 0x40;
                bg->fillRect(x, y, 1, 1);
            }
        }
        // The actors live as long as the scene, so the marks of successive ticks name the same
        // objects and can be matched.
        for (int i = 0; i < 3; ++i) {
            actors.push_back(make<Actor>());
        }
    }

    void operator()(Graphics& g, int32_t tick) const {
        g.setColor(0x202020);
        g.fillRect(0, 0, 6, 6); // before any mark
        placeWorldMark(-tick * 3, 0);
        drawTiles(g, tick * 3, tick);
        g.setClip(0, 0, 36, 28);
        for (int32_t i = 0; i < 3; ++i) {
            // Actor i moves i + 1 pixels right and 1 up per tick. At tick 2, actor 1 stands at x =
            // 5 + 9 + 4 = 18 and y = 8 + 3 - 2 = 9.
            const int32_t x = 5 + i * 9 + tick * (i + 1);
            const int32_t y = 8 + i * 3 - tick;
            placeActorMark(actors[static_cast<std::size_t>(i)], x, y);
            g.translate(x, y);
            // The transform runs through 0 to 5 over one even and one odd tick: 0 or 1 for the
            // first actor, 2 or 3 for the second, 4 or 5 for the third.
            g.drawRegion(sprite, 0, 0, 5, 3, i * 2 + tick % 2, 0, 0, Graphics::HCENTER | Graphics::BOTTOM);
            // setColor would make the colour opaque, so the translucent one goes straight into the
            // field.
            g.color = 0x80FF8000u;
            g.fillArc(-2, 0, 6, 4, 30 * i, 200);
            g.setColor(0x00FF00);
            g.drawArc(-3, -3, 6, 5, 0, 360);
            g.setClip(-1, -1, 4, 3); // a clip of the actor's own
            g.fillRect(-4, -4, 9, 9);
            // Opens the clip beyond the screen instead of restoring 36 by 28, so the later actors
            // draw their sprites under a wider clip than the first.
            g.setClip(-100, -100, 200, 200);
            // Undone so that the next actor, and the clip and overlay after the loop, are again
            // placed from the origin.
            g.translate(-x, -y);
        }
        g.setClip(0, 0, 48, 32);
        placeScreenMark();
        g.setColor(0xFFFFFF);
        g.drawRect(1, 1, 20, 4);
        g.drawLine(0, 31, 47, 20 + tick);
        g.fillTriangle(40, 2, 46, 9, 38, 12);
        g.drawImage(opaque, 47, 31, Graphics::RIGHT | Graphics::BOTTOM);
        g.setFont(Font::getFont(0, Font::STYLE_UNDERLINED | Font::STYLE_BOLD, 0));
        g.drawString(make<String>(tick % 2 == 0 ? u"Ai?" : u"iA\u3000"), 24, 30,
                     Graphics::HCENTER | Graphics::BASELINE);
        // A translucent fill mixes with what lies below it, here a corner of the triangle, so a
        // replay matches only if it keeps the drawing order.
        g.color = 0x60FFFFFFu;
        g.fillRect(30, 0, 18, 6);
    }

    // The wrap-around buffer in up to four pieces, scrolled to (sx, sy).
    void drawTiles(Graphics& g, int32_t sx, int32_t sy) const {
        const int32_t width = 48, height = 32;
        // The mark comes before the pieces, because commands belong to the mark placed before
        // them. Scrolling right moves the layer left, hence the minus signs.
        markTileLayer(0, buffer, buffer->width, buffer->height, -sx, -sy, true);
        // The remainder in C++ keeps the sign, so the width is added to bring a negative scroll
        // into range: -5 gives 35 with a buffer width of 40.
        const int32_t bx = ((sx % buffer->width) + buffer->width) % buffer->width;
        const int32_t by = ((sy % buffer->height) + buffer->height) % buffer->height;
        // The first strip starts at row by, later ones at row 0. The step adds the strip's height
        // before srcY is cleared, so the order in the comma expression matters. With sy 14 the
        // strips are 10 rows at top 0 and 22 rows at top 10.
        for (int32_t top = 0, srcY = by; top < height; top += buffer->height - srcY, srcY = 0) {
            const int32_t h = std::min(buffer->height - srcY, height - top);
            // The same walk across: with sx 43, bx is 3, giving 37 columns at left 0 and 11 at
            // left 37.
            for (int32_t left = 0, srcX = bx; left < width; left += buffer->width - srcX, srcX = 0) {
                const int32_t w = std::min(buffer->width - srcX, width - left);
                g.drawRegion(buffer, srcX, srcY, w, h, 0, left, top, Graphics::TOP | Graphics::LEFT);
            }
        }
    }

    Ref<Image> sprite, opaque, buffer;
    std::vector<Ref<Actor>> actors;
};

TEST_F(Recording, AlphaOneReproducesEveryPaintPixelForPixel) {
    useScreen(48, 32);
    FullPaint paint;
    for (int32_t tick = 0; tick < 6; ++tick) {
        recordPaint([&](Graphics& g) { paint(g, tick); });
        Ref<Image> replayed = inBetween(1.0);
        EXPECT_TRUE(replayed->pixels == screen->pixels) << "tick " << tick;
        // Other alphas draw something else, and never outside the rules.
        if (tick > 0) {
            // Tick 0 is left out because it has no previous paint to move back to.
            EXPECT_FALSE(inBetween(0.5)->pixels == screen->pixels) << "tick " << tick;
        }
    }
}

// Two paints of a scene: a moving world, a moving actor and a fixed overlay, each one fillRect.
struct Scene {
    // Offsets in pixels. The green square is drawn at worldX + 70 and worldY + 2, the red one at
    // the actor's position itself.
    int32_t worldX = 0, worldY = 0, actorX = 0, actorY = 0;
};

// With marked false this draws the same four fills without marks, which gives the expected
// picture. The blue square and the white bar belong to Screen marks and stay put.
void drawScene(Graphics& g, const Scene& s, const Ref<Object>& actor, bool marked) {
    g.setColor(0x0000FF);
    g.fillRect(0, 0, 2, 2); // drawn before any mark
    if (marked) {
        placeWorldMark(s.worldX, s.worldY);
    }
    g.setColor(0x00FF00);
    // The offset of 70 keeps the square on the 100-pixel screen even at worldX -65, where it lands
    // on column 5.
    g.fillRect(s.worldX + 70, s.worldY + 2, 3, 3);
    if (marked) {
        placeActorMark(actor, s.actorX, s.actorY);
    }
    g.setColor(0xFF0000);
    g.fillRect(s.actorX, s.actorY, 2, 2);
    if (marked) {
        placeScreenMark();
    }
    g.setColor(0xFFFFFF);
    g.fillRect(0, 9, 100, 1);
}

TEST_F(Recording, GroupsMoveBackByTheirShareWithinTheLimits) {
    struct Case {
        const char* name;
        Scene before, after;
        double alpha;
        Scene expected;
    };
    // The expected position is the new one plus the rounded share (before - after) * (1 - alpha).
    // From 10 to 58 at 0.5 that is 58 - 24 = 34, and from 51 to 3 at 0.25 it is 3 + 36 = 39. From
    // -3 to 0 the share -1.5 rounds to -2. Beyond 48 pixels for an actor or 64 for the world, the
    // new position is used at once.
    const Case cases[] = {
        {"actor moving 48 is interpolated", {0, 0, 10, 3}, {0, 0, 58, 3}, 0.5, {0, 0, 34, 3}},
        {"actor moving 49 jumps", {0, 0, 10, 3}, {0, 0, 59, 3}, 0.5, {0, 0, 59, 3}},
        {"actor moving 48 up", {0, 0, 10, 51}, {0, 0, 10, 3}, 0.25, {0, 0, 10, 39}},
        {"world scrolling 64 is interpolated", {0, 0, 20, 3}, {-64, 0, 20, 3}, 0.5, {-32, 0, 20, 3}},
        {"world scrolling 65 jumps", {0, 0, 20, 3}, {-65, 0, 20, 3}, 0.5, {-65, 0, 20, 3}},
        {"alpha 0 shows the previous paint", {-10, 0, 20, 3}, {-4, 0, 26, 4}, 0.0, {-10, 0, 20, 3}},
        {"alpha below 0 as 0", {-10, 0, 20, 3}, {-4, 0, 26, 4}, -2.0, {-10, 0, 20, 3}},
        {"alpha 1 shows the latest paint", {-10, 0, 20, 3}, {-4, 0, 26, 4}, 1.0, {-4, 0, 26, 4}},
        {"halves round away from zero", {-3, 0, 23, 3}, {0, 0, 20, 3}, 0.5, {-2, 0, 22, 3}},
    };
    for (const Case& c : cases) {
        // Clears the paints of the previous case, which would otherwise count as earlier
        // positions.
        SetUp();
        useScreen(100, 10);
        Ref<Actor> hero = make<Actor>();
        recordPaint([&](Graphics& g) { drawScene(g, c.before, hero, true); });
        recordPaint([&](Graphics& g) { drawScene(g, c.after, hero, true); });
        const Ref<Image> expected =
            drawnDirectly([&](Graphics& g) { drawScene(g, c.expected, hero, false); });
        EXPECT_EQ(artOf(*inBetween(c.alpha)), artOf(*expected)) << c.name;
    }
}

TEST_F(Recording, OnlyTheFirstMatchingMarkOfThePreviousPaintCounts) {
    useScreen(100, 10);
    Ref<Actor> hero = make<Actor>();
    Ref<Actor> newcomer = make<Actor>();
    recordPaint([&](Graphics& g) {
        g.setColor(0xFFFFFF);
        placeActorMark(hero, 10, 0);
        // A second mark of the same actor in one paint. Matching this one would put the hero at 35
        // instead of 20.
        placeActorMark(hero, 40, 0);
        g.fillRect(0, 0, 1, 1);
    });
    recordPaint([&](Graphics& g) {
        g.setColor(0xFFFFFF);
        placeActorMark(hero, 30, 0);
        g.fillRect(30, 0, 1, 1);
        placeActorMark(newcomer, 50, 0);
        g.fillRect(50, 0, 1, 1);
    });
    // The hero moves back towards 10, not 40; the newcomer had no mark and stays.
    EXPECT_EQ(artOf(*inBetween(0.5)), artOf(*drawnDirectly([](Graphics& g) {
                  g.setColor(0xFFFFFF);
                  g.fillRect(20, 0, 1, 1);
                  g.fillRect(50, 0, 1, 1);
              })));
}

TEST_F(Recording, ClipsOfAMovedGroupMoveAlongWithinTheMarksClip) {
    useScreen(20, 6);
    Ref<Actor> hero = make<Actor>();
    auto paintAt = [&](int32_t x) {
        // x is captured by value because the returned body runs after paintAt has returned, when
        // its parameter no longer exists.
        return [&, x](Graphics& g) {
            g.setColor(0);
            // Paints over the earlier picture before any mark is placed, so the art below shows
            // just the replayed positions.
            g.fillRect(0, 0, 20, 6);
            g.setClip(2, 0, 12, 6);
            placeWorldMark(0, 0);
            placeActorMark(hero, x, 0);
            g.setColor(0xFFFFFF);
            g.fillRect(x - 4, 0, 10, 1); // the world's clip: cut at 2 and 14 wherever the actor is
            g.setClip(x, 1, 2, 3);
            g.fillRect(x - 4, 1, 10, 3); // its own clip: moves with the actor
        };
    };
    recordPaint(paintAt(12));
    recordPaint(paintAt(4));
    // At alpha 0.5 the actor is back at 8: the first rectangle moves under the world's clip,
    // which stays; the second one's own clip moves along to 8..9.
    EXPECT_EQ(artOf(*inBetween(0.5)), R"(
....##########......
........##..........
........##..........
........##..........
....................
....................)");
    // Moved to 13, the own clip 13..14 is cut by the world's clip at 14.
    recordPaint(paintAt(11));
    recordPaint(paintAt(15));
    // The actor is back at 15 - 2 = 13, so the first rectangle spans 9..18 and is cut to 9..13. In
    // the latest paint the own clip was 15..16, wholly outside the world's clip; moving it back
    // brings one column into view.
    EXPECT_EQ(artOf(*inBetween(0.5)), R"(
.........#####......
.............#......
.............#......
.............#......
....................
....................)");
}

TEST_F(Recording, MovedTileLayersFillTheirSeamsFromTheNeighbouringRepeats) {
    useScreen(48, 32);
    FullPaint paint;
    // The pairs are scroll positions: a short move right, one that passes the buffer width of 40,
    // and a move left. The vertical scroll is a third of each.
    for (const std::pair<int32_t, int32_t>& move : {std::pair{0, 6}, {37, 43}, {10, 4}}) {
        const int32_t from = move.first;
        const int32_t to = move.second;
        SetUp();
        useScreen(48, 32);
        recordPaint([&](Graphics& g) { paint.drawTiles(g, from, from / 3); });
        recordPaint([&](Graphics& g) { paint.drawTiles(g, to, to / 3); });
        // For 37 to 43 this gives 43 - 3 = 40, and vertically 14 - 1 = 13. The marks hold negated
        // scrolls, but rounding halves away from zero is symmetric, so the result is the same.
        const int32_t halfway = to + static_cast<int32_t>(std::lround((from - to) * 0.5));
        const int32_t halfwayY = to / 3 + static_cast<int32_t>(std::lround((from / 3 - to / 3) * 0.5));
        Ref<Image> expected = drawnDirectly([&](Graphics& g) { paint.drawTiles(g, halfway, halfwayY); });
        // Going from 0 to 6, the recorded pieces shift 3 right and 1 down, which uncovers columns
        // 0..2 and row 0. Without neighbouring repeats the picture from before the paint would
        // show there.
        EXPECT_TRUE(inBetween(0.5)->pixels == expected->pixels) << from << " to " << to;
    }
}

} // namespace
} // namespace j2me
