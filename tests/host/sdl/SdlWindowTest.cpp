// The SDL window driven headless: SDL's offscreen video driver with the software renderer, a
// picture the test makes, synthetic SDL events, and frames read back from the renderer.

#include "host/sdl/SdlWindow.h"
#include "host/KeyNames.h"
#include "host/WindowEvents.h"
#include "host/WindowShape.h"
#include "tests/host/WindowTestKit.h"
#include "tests/runtime/lcdui/TestGlyphs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace j2mehost {
namespace {

using windowtest::InputRig;
using Events = std::vector<std::string>;

constexpr uint32_t black = 0xFF000000;

// One picture read back from the renderer: rows from the top without padding, each pixel
// 0xAARRGGBB, so a colour compares directly with the constants here. at() does not check its
// range.
struct Frame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Fixture for the window tests. makePicture fills the source picture, createWithClient opens the
// window at a given client size, and drawAndReadBack draws one frame and returns what the renderer
// holds. Input tests go the other way: deliver queues an SDL event and pumps it through the window
// into events, and the results show in rig.host and rig.keys.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless unless the caller chose a driver; the software renderer reads back exactly, and
        // with the window's own framebuffer under it no GL library is loaded at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        rig.useWindow(window);
    }
    void TearDown() override { window.destroy(); }

    std::unique_ptr<j2me::GlyphFace> testFace() {
        j2me::test::TestRasteriser rasteriser;
        return rasteriser.openFace({"Tahoma", overlayEmHeight, false, false});
    }

    void makePicture(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& colour) {
        pictureWidth = width;
        pictureHeight = height;
        picture.resize(static_cast<std::size_t>(width * height));
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                picture[static_cast<std::size_t>(y * width + x)] = colour(x, y);
            }
        }
    }

    uint32_t pictureAt(int32_t x, int32_t y) const {
        return picture[static_cast<std::size_t>(y * pictureWidth + x)];
    }

    void createWithClient(int32_t width, int32_t height) {
        // PresentsWholeMultiplesCentredOnBlack comes here once per case, so create() must also
        // succeed while a window is already open.
        ASSERT_TRUE(window.create()) << SDL_GetError();
        SDL_SetWindowSize(window.sdlWindow(), width, height);
    }

    Frame drawAndReadBack() {
        Frame frame;
        const PictureView shown{picture.empty() ? nullptr : picture.data(), pictureWidth, pictureHeight};
        EXPECT_TRUE(window.drawFrame(shown, rig.overlay.overlayText()));
        // The size comes from the renderer and not from the request, so a test can notice a client
        // of another size.
        SDL_GetRendererOutputSize(window.renderer(), &frame.width, &frame.height);
        frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
        EXPECT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       frame.pixels.data(), frame.width * 4),
                  0)
            << SDL_GetError();
        return frame;
    }

    // Pushes one event and lets the window hand it on.
    void deliver(SDL_Event event) {
        SDL_PushEvent(&event);
        window.pumpEvents(events);
    }
    // Builds the event from zero and stamps it with the window's ID, so the window must have been
    // created first. The state follows from the type, as SDL sets it for a real key.
    SDL_Event keyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                       bool repeat = false) {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = SDL_GetWindowID(window.sdlWindow());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        return event;
    }
    void press(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, bool repeat = false) {
        deliver(keyEvent(SDL_KEYDOWN, key, scancode, mod, repeat));
    }
    void release(SDL_Keycode key, SDL_Scancode scancode) { deliver(keyEvent(SDL_KEYUP, key, scancode)); }
    // Only queues the event: SDL's own flags for the window stay as they were, so a test sees what
    // the handler makes of the event itself.
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window.sdlWindow());
        event.window.event = static_cast<Uint8>(id);
        deliver(event);
    }

    // The order of these members matters. window and events are built from parts of rig, so rig
    // has to be declared first; it is then also destroyed after them.
    InputRig rig;
    std::vector<uint32_t> picture;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    SdlWindow window{rig.platform, rig.host.settings, testFace()};
    WindowEvents events{rig.host.settings, rig.host.input(), rig.host.focusRunning, rig.host};
};

// Red is x and green is y, so the pixels of a picture up to 256 x 256 all differ and a shift by
// one shows: (3, 2) gives 0xFF03025A. The fixed blue keeps them apart from the black border.
uint32_t gradient(int32_t x, int32_t y) {
    return 0xFF000000u | static_cast<uint32_t>(x << 16) | static_cast<uint32_t>(y << 8) | 0x5Au;
}

TEST_F(SdlWindowTest, OpensHiddenResizableAndTitledWithItsInitialSize) {
    rig.host.settings.width = 0;
    rig.host.settings.windowScale = 8;
    ASSERT_TRUE(window.create()) << SDL_GetError();
    SDL_Window* sdl = window.sdlWindow();
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Veyra+");
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
    // The offscreen display is 1024 x 768: scale 8 steps down to one step.
    const ClientSize client = window.clientSize();
    EXPECT_EQ(client.width, 854);
    EXPECT_EQ(client.height, 480);

    window.show();
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);
    int minimumWidth = 0, minimumHeight = 0;
    SDL_GetWindowMinimumSize(sdl, &minimumWidth, &minimumHeight);
    // The original picture at 1:1, below the size the window opened with.
    EXPECT_EQ(minimumWidth, 800);
    EXPECT_EQ(minimumHeight, 480);
    EXPECT_EQ(window.clientSize().width, 854);
    EXPECT_EQ(window.clientSize().height, 480);
}

struct WholeFrameCase {
    ClientSize client;
    PicturePlacement expected;
};

// Traced for the first case: 250 / 100 and 150 / 60 both give 2.5, cut to 2, so the picture is
// drawn 200 x 120, and (250 - 200) / 2 = 25 and (150 - 120) / 2 = 15 remain on each side. The
// whole frame is compared, borders included.
TEST_F(SdlWindowTest, PresentsWholeMultiplesCentredOnBlack) {
    const WholeFrameCase cases[] = {
        {{250, 150}, {25, 15, 200, 120, 2}}, // 2.5 times the picture: drawn at 2x
        {{400, 100}, {150, 20, 100, 60, 1}}, // a wide client: borders left and right
        {{160, 300}, {30, 120, 100, 60, 1}}, // a tall client: borders above and below
        {{300, 180}, {0, 0, 300, 180, 3}},   // exactly 3x: no border at all
    };
    makePicture(100, 60, gradient);
    rig.host.settings.integerScale = true;
    for (const WholeFrameCase& c : cases) {
        createWithClient(c.client.width, c.client.height);
        const Frame frame = drawAndReadBack();
        ASSERT_EQ(frame.width, c.client.width);
        ASSERT_EQ(frame.height, c.client.height);
        const PicturePlacement& p = c.expected;
        // The scale is whole in each case, so integer division leads back to the source: in the
        // first case x = 27 gives (27 - 25) / 2 = 1, the picture's second column.
        const int32_t factor = static_cast<int32_t>(p.scale);
        int mismatches = 0;
        for (int32_t y = 0; y < frame.height; ++y) {
            for (int32_t x = 0; x < frame.width; ++x) {
                const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
                const uint32_t expected = inside ? pictureAt((x - p.x) / factor, (y - p.y) / factor) : black;
                // Mismatches are counted throughout but only the first three are reported, so a
                // wrong placement does not flood the log.
                if (frame.at(x, y) != expected && ++mismatches <= 3) {
                    ADD_FAILURE() << "client " << c.client.width << "x" << c.client.height << " at " << x
                                  << "," << y << std::hex << ": " << frame.at(x, y) << " != " << expected;
                }
            }
        }
    }
}

TEST_F(SdlWindowTest, FreeScalingFillsThePlaceTheGeometryGives) {
    makePicture(100, 60, gradient);
    rig.host.settings.integerScale = false;
    createWithClient(300, 100); // 1.667 times the height: 167 x 100 at (66, 0)
    const Frame frame = drawAndReadBack();
    // The smaller of 3 and 1.667 wins. 100 * 1.667 rounds to 167 and (300 - 167) / 2 gives 66, so
    // columns 66 to 232 hold the picture, and 65 and 233 are the border columns next to it.
    EXPECT_EQ(frame.at(65, 50), black);
    EXPECT_EQ(frame.at(66, 0), pictureAt(0, 0));
    EXPECT_EQ(frame.at(66 + 166, 99), pictureAt(99, 59));
    EXPECT_EQ(frame.at(66 + 167, 50), black);
}

TEST_F(SdlWindowTest, BlockyPixelsKeepTheirSizeInASlightlyLargerClient) {
    makePicture(100, 60, gradient);
    rig.host.settings.integerScale = false;
    rig.host.settings.smooth = false;
    // Stretching 60 rows to 70 would show ten of them twice and the rest once. Drawing at 1:1
    // keeps the pixels equal and leaves (120 - 100) / 2 = 10 and (70 - 60) / 2 = 5 as borders.
    createWithClient(120, 70); // 1.167 times: drawn 1:1 at (10, 5)
    const Frame frame = drawAndReadBack();
    int mismatches = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            const bool inside = x >= 10 && x < 110 && y >= 5 && y < 65;
            const uint32_t expected = inside ? pictureAt(x - 10, y - 5) : black;
            if (frame.at(x, y) != expected && ++mismatches <= 3) {
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": " << frame.at(x, y)
                              << " != " << expected;
            }
        }
    }
    // Row 0 lay in the border a moment ago. The gradient has no black pixel, so anything but black
    // there means the picture now reaches the top.
    rig.host.settings.smooth = true;
    EXPECT_NE(drawAndReadBack().at(60, 0), black) << "soft scaling fills the height";
}

// Each 2 x 2 block of the picture has red values base, base + 2, base + 4 and base + 6, so its
// average is base + 3, a value no single pixel of it has.
uint32_t blocks(int32_t x, int32_t y) {
    // The mask keeps base at 127 or less, so red is at most 133 and cannot run into alpha. For (3,
    // 1) the block is (1, 0), base is 7, red is 7 + 2 + 4 = 13 and the pixel is 0xFF0D4001. Green
    // and blue are the same across a block, so averaging leaves them alone.
    const int32_t base = ((x / 2) * 7 + (y / 2) * 13) & 0x7F;
    const int32_t red = base + (x % 2) * 2 + (y % 2) * 4;
    return 0xFF000000u | static_cast<uint32_t>(red << 16) | 0x4000u | static_cast<uint32_t>(x / 2);
}

uint32_t blockAverage(int32_t bx, int32_t by) {
    // Must use the same base as blocks(), with bx and by for x / 2 and y / 2. The mean of 0, 2, 4
    // and 6 is 3, so block (1, 0) gives red 10 and 0xFF0A4001.
    const int32_t base = (bx * 7 + by * 13) & 0x7F;
    return 0xFF000000u | static_cast<uint32_t>((base + 3) << 16) | 0x4000u | static_cast<uint32_t>(bx);
}

TEST_F(SdlWindowTest, SoftShrinkingAveragesEachTargetPixelsArea) {
    makePicture(200, 120, blocks);
    rig.host.settings.smooth = true;
    // Half the picture's size each way, so each target pixel covers exactly one 2 x 2 block and
    // the average can be compared exactly.
    createWithClient(100, 60);
    const Frame frame = drawAndReadBack();
    int mismatches = 0;
    for (int32_t y = 0; y < 60; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            if (frame.at(x, y) != blockAverage(x, y) && ++mismatches <= 3) {
                ADD_FAILURE() << "at " << x << "," << y << std::hex << ": " << frame.at(x, y)
                              << " != " << blockAverage(x, y);
            }
        }
    }
}

TEST_F(SdlWindowTest, BlockyShrinkingPicksPixelsWithoutMixing) {
    makePicture(200, 120, blocks);
    rig.host.settings.smooth = false;
    createWithClient(100, 60);
    const Frame frame = drawAndReadBack();
    for (int32_t y = 0; y < 60; y += 7) {
        for (int32_t x = 0; x < 100; x += 9) {
            const uint32_t shown = frame.at(x, y);
            bool isSourcePixel = false;
            for (int32_t k = 0; k < 4; ++k) {
                // k walks the block behind the target pixel, k % 2 as the column and k / 2 as the
                // row, so k = 3 is (2x + 1, 2y + 1). Which of the four is picked is left open.
                isSourcePixel = isSourcePixel || shown == pictureAt(2 * x + k % 2, 2 * y + k / 2);
            }
            EXPECT_TRUE(isSourcePixel) << x << "," << y;
        }
    }
}

// How many pixels of the frame are neither black nor white.
int mixedPixels(const Frame& frame) {
    int mixed = 0;
    for (uint32_t p : frame.pixels) {
        mixed += (p != black && p != 0xFFFFFFFFu) ? 1 : 0;
    }
    return mixed;
}

TEST_F(SdlWindowTest, SoftEnlargingBlendsNeighboursBlockyDoesNot) {
    // Black on the left half, white on the right, drawn at exactly four times the size. Blends
    // come from the edge between them, and the test asks for some without fixing how many.
    makePicture(8, 4, [](int32_t x, int32_t) { return x < 4 ? black : 0xFFFFFFFFu; });
    createWithClient(32, 16);
    rig.host.settings.smooth = false;
    EXPECT_EQ(mixedPixels(drawAndReadBack()), 0);
    rig.host.settings.smooth = true;
    EXPECT_GT(mixedPixels(drawAndReadBack()), 0);
}

TEST_F(SdlWindowTest, TheOverlayTextLiesOverThePictureInsideTheMargin) {
    makePicture(200, 100, [](int32_t, int32_t) { return 0xFF0000FFu; });
    createWithClient(200, 100);
    rig.overlay.showToast("A");
    const Frame frame = drawAndReadBack();
    // The test face's A: ".#.." / "#.#." / "###." on a band four pixels wide and five high.
    EXPECT_EQ(frame.at(8, 8), black);
    // The band starts at (8, 8), so the glyph's first row has its dot at x = 9 and its third row
    // starts with one at (8, 10). The band covers columns 8 to 11 and rows 8 to 12, and its empty
    // cells are black, not see-through.
    EXPECT_EQ(frame.at(9, 8), overlayTextColour);
    EXPECT_EQ(frame.at(8, 10), overlayTextColour);
    EXPECT_EQ(frame.at(11, 12), black);
    EXPECT_EQ(frame.at(12, 8), 0xFF0000FFu) << "right of the band the picture shows";
    EXPECT_EQ(frame.at(7, 8), 0xFF0000FFu) << "the margin";
    EXPECT_EQ(frame.at(8, 13), 0xFF0000FFu) << "below the band";

    // The test platform's clock is moved by hand, so nothing waits. Exactly toastSeconds later the
    // toast is already gone: its end is not part of its time.
    rig.platform.clock += OverlayTexts::toastSeconds;
    EXPECT_EQ(drawAndReadBack().at(9, 8), 0xFF0000FFu) << "the toast is gone";
}

TEST_F(SdlWindowTest, NoPictureYetShowsBlack) {
    createWithClient(64, 48);
    const Frame frame = drawAndReadBack();
    EXPECT_EQ(frame.at(0, 0), black);
    EXPECT_EQ(frame.at(63, 47), black);
}

TEST_F(SdlWindowTest, FullscreenCoversTheDisplayAndLeavingRestoresPlaceAndSize) {
    ASSERT_TRUE(window.create());
    window.show();
    SDL_Window* sdl = window.sdlWindow();
    // The test picks its own place and size, so the checks after leaving fullscreen tell a true
    // restore from a return to some default.
    SDL_SetWindowSize(sdl, 900, 560);
    SDL_SetWindowPosition(sdl, 100, 50);

    switchFullscreen(rig.host, true);
    EXPECT_TRUE(rig.host.settings.fullscreen);
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits. Not zero here means at least one is set;
    // zero after leaving means both are clear.
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_Rect display;
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl), &display);
    ClientSize client = window.clientSize();
    EXPECT_EQ(client.width, display.w);
    EXPECT_EQ(client.height, display.h);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    switchFullscreen(rig.host, false);
    EXPECT_FALSE(rig.host.settings.fullscreen);
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    client = window.clientSize();
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(client.width, 900);
    EXPECT_EQ(client.height, 560);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlWindowTest, KeysReachTheGameOnceWithoutRepeats) {
    ASSERT_TRUE(window.create());
    press(SDLK_LEFT, SDL_SCANCODE_LEFT);
    press(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, true);
    release(SDLK_LEFT, SDL_SCANCODE_LEFT);
    press(SDLK_KP_5, SDL_SCANCODE_KP_5);
    // Each entry is + for a press or - for a release, followed by the key code: --3 is the release
    // of -3, and 53 is the phone's digit 5. The repeated press of Left leaves no entry.
    EXPECT_EQ(rig.keys.taken(), (Events{"+-3", "--3", "+53"}));
}

TEST_F(SdlWindowTest, AltEnterTogglesFullscreenAndOtherAltKeysReachTheGame) {
    ASSERT_TRUE(window.create());
    press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_TRUE(rig.host.settings.fullscreen);
    press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true); // held: no switching back and forth
    EXPECT_TRUE(rig.host.settings.fullscreen);
    press(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT);
    EXPECT_FALSE(rig.host.settings.fullscreen);
    EXPECT_EQ(rig.keys.taken(), (Events{})) << "Alt+Enter is not the game's";

    // A gives code -3 like the left arrow, and it gets through although Alt is down.
    press(SDLK_a, SDL_SCANCODE_A, KMOD_LALT);
    press(SDLK_RETURN, SDL_SCANCODE_RETURN); // Enter alone confirms
    EXPECT_EQ(rig.keys.taken(), (Events{"+-3", "+-5"}));
    // A and Enter are still held. Releasing them and emptying the record keeps their releases out
    // of the next checks.
    rig.input.releaseAllKeys();
    rig.keys.taken();

    // Slot 4 is the one behind code -5. SDL reports the Alt key's own press with the Alt modifier
    // already set, so that modifier must not make the press count as a combination.
    rig.host.settings.keyboard[4] = {vk::alt};
    press(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-5"})) << "Alt alone can be bound";
    release(SDLK_LALT, SDL_SCANCODE_LALT);
    EXPECT_EQ(rig.keys.taken(), (Events{"--5"}));
}

TEST_F(SdlWindowTest, FunctionKeysAreShortcutsF10AlsoWithAlt) {
    ASSERT_TRUE(window.create());
    rig.host.settings.interpolation = true;
    press(SDLK_F10, SDL_SCANCODE_F10, KMOD_LALT);
    EXPECT_FALSE(rig.host.settings.interpolation);
    press(SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, true);
    EXPECT_FALSE(rig.host.settings.interpolation) << "a held F10 does not repeat";
    press(SDLK_F10, SDL_SCANCODE_F10);
    EXPECT_TRUE(rig.host.settings.interpolation);
    press(SDLK_F1, SDL_SCANCODE_F1);
    EXPECT_EQ(rig.overlay.toastText, controlsHelpText());
    press(SDLK_F11, SDL_SCANCODE_F11);
    EXPECT_TRUE(rig.host.settings.fullscreen);
    EXPECT_EQ(rig.keys.taken(), (Events{}));
}

TEST_F(SdlWindowTest, ClosingAndQuittingEndTheLoop) {
    ASSERT_TRUE(window.create());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(rig.host.quitRequested);
    // Cleared so that SDL_QUIT has to set it again on its own, apart from the window's close
    // event.
    rig.host.quitRequested = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    deliver(quit);
    EXPECT_TRUE(rig.host.quitRequested);
}

TEST_F(SdlWindowTest, LosingFocusOrMinimizingPausesAndReleasesKeys) {
    ASSERT_TRUE(window.create());
    press(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(rig.host.focusRunning);
    // No key-up was delivered: the release comes from losing the focus. The real key-up would go
    // to another window, and the key would stay down in the game.
    EXPECT_EQ(rig.keys.taken(), (Events{"+-4", "--4"}));
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(rig.host.focusRunning);
    // The focus is still held, so running needs both the focus and a window that is not minimized.
    // RESTORED alone resumes, with no new FOCUS_GAINED.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(rig.host.focusRunning) << "minimized while it has the focus";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(rig.host.focusRunning);

    rig.host.settings.pauseOnFocusLoss = false;
    press(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(rig.host.focusRunning);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-4", "--4"})) << "keys are released whenever the focus goes";
}

TEST_F(SdlWindowTest, ResizingFollowsTheShapeWithTheLogicalWidth) {
    ASSERT_TRUE(window.create());
    rig.host.settings.width = 0;
    SDL_SetWindowSize(window.sdlWindow(), 1280, 720);
    // SDL queues its own event for the new size, so no made-up one is pushed. By shape the width
    // is 480 * 1280 / 720 = 853.3, and 852 is expected.
    window.pumpEvents(events);
    EXPECT_EQ(rig.host.logicalWidth, 852);
    SDL_SetWindowSize(window.sdlWindow(), 2560, 1080);
    window.pumpEvents(events);
    // By shape alone this would be 480 * 2560 / 1080 = 1137, so 970 is a limit on how wide the
    // picture grows.
    EXPECT_EQ(rig.host.logicalWidth, 970);
}

TEST(SdlVideoDriverTest, TheTestDriversServeOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool refused;
    };
    // A test driver is accepted only when it was named, and an empty variable counts as not set.
    // x11 passes either way.
    const Case cases[] = {
        {"offscreen", nullptr, true}, {"dummy", "", true},         {"evdev", nullptr, true},
        {"x11", nullptr, false},      {"wayland", nullptr, false}, {"offscreen", "offscreen", false},
        {"dummy", "dummy", false},    {"x11", "x11", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusesVideoDriver(c.driver, c.requested), c.refused)
            << c.driver << " " << (c.requested != nullptr ? c.requested : "(unset)");
    }
}

// Makes a window with SDL_VIDEODRIVER as given (null: unset) and no display, and exits with 1 when
// the game would run unseen on a test driver nobody asked for, else with 0; `expectWindow` makes a
// missing window exit with 1 too.
[[noreturn]] void createWindowAndExit(const char* videoDriver, bool expectWindow) {
    if (videoDriver != nullptr) {
        ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // SDL reads the variables when its video part starts, so they have to be changed before
    // create().
    InputRig rig;
    SdlWindow window(rig.platform, rig.host.settings, nullptr);
    const bool created = window.create();
    // A machine with a console display may still give a real driver.
    const bool unseen = created && refusesVideoDriver(SDL_GetCurrentVideoDriver(), videoDriver);
    window.destroy();
    // _Exit: the offscreen driver's EGL library keeps allocations until the process ends, which the
    // leak checker's exit handler would report as this child's own.
    std::_Exit(unseen || (expectWindow && !created) ? 1 : 0);
}

// Without a display SDL falls back to its offscreen driver by itself; the program must not run
// there unseen. In child processes, whose environment and SDL state are their own.
TEST(SdlVideoDriverTest, WithoutADisplayNoWindowIsMadeUnlessSdlVideoDriverAsks) {
    // Status 0 covers both no window and a window on a real driver. The empty pattern accepts any
    // output on stderr.
    EXPECT_EXIT(createWindowAndExit(nullptr, false), ::testing::ExitedWithCode(0), "");
    // Here the driver was asked for by name, so a window has to come up as well.
    EXPECT_EXIT(createWindowAndExit("offscreen", true), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace j2mehost
