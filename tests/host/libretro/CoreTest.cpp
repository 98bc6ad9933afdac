// The libretro core as a frontend drives it, loaded with dlopen: the campaign's pictures against
// the replay program's, states (restore, run-ahead, a second load in the same process), and the
// refusals (bad game files, damaged states).

#include "tests/host/libretro/CoreHarness.h"

#include "game/Game.h"
#include "game/GameDigest.h"
#include "host/Host.h"
#include "host/NullServices.h"
#include "host/PlayerInput.h"
#include "host/Settings.h"
#include "host/libretro/LibretroApi.h"
#include "replay/Replay.h"
#include "runtime/bridge/Bridge.h"
#include "tests/host/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace veyratest {
namespace {

using j2mehost::testing::TempFolder;

constexpr const char* corePath = VP_LIBRETRO_CORE;
constexpr const char* demoData = VP_DEMO_DATA_DIR;
constexpr const char* demoJar = VP_DEMO_JAR;

PadFrames campaignPad(std::size_t frames) {
    return padFromKeyScript(VP_CAMPAIGN_KEYS, frames);
}

// The tick the campaign bot's run ended at, from its "ended tick N ..." line; 0 without one.
std::size_t campaignEndTick() {
    std::ifstream progress(VP_CAMPAIGN_PROGRESS);
    const std::string prefix = "ended tick ";
    for (std::string line; std::getline(progress, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return static_cast<std::size_t>(std::stoul(line.substr(prefix.size())));
        }
    }
    return 0;
}

std::size_t campaignCheckedTicks() {
#ifdef VP_CAMPAIGN_CHECKED_TICKS
    return std::min<std::size_t>(VP_CAMPAIGN_CHECKED_TICKS, campaignEndTick());
#else
    return campaignEndTick();
#endif
}

// The pad of the reference run: the same buttons, read as the desktop reads an XInput pad.
class ScriptedPad final : public j2mehost::Gamepad {
public:
    bool open() override { return true; }
    bool read(j2mehost::PadState& state) override {
        state = {};
        static constexpr std::pair<unsigned, uint16_t> bits[] = {
            {RETRO_DEVICE_ID_JOYPAD_UP, 0x1},   {RETRO_DEVICE_ID_JOYPAD_DOWN, 0x2},
            {RETRO_DEVICE_ID_JOYPAD_LEFT, 0x4}, {RETRO_DEVICE_ID_JOYPAD_RIGHT, 0x8},
            {RETRO_DEVICE_ID_JOYPAD_X, 0x4000}, {RETRO_DEVICE_ID_JOYPAD_SELECT, 0x20},
            {RETRO_DEVICE_ID_JOYPAD_B, 0x2000}};
        for (const auto& [id, bit] : bits) {
            if ((buttons >> id & 1) != 0) {
                state.buttons |= bit;
            }
        }
        return true;
    }
    uint16_t buttons = 0;
};

uint64_t pictureDigest(const j2me::PictureView& picture) {
    const auto width = static_cast<unsigned>(picture.width);
    return veyratest::pictureDigest(picture.pixels, width, static_cast<unsigned>(picture.height),
                                    std::size_t{width} * sizeof(uint32_t));
}

// The replay program's run on the demo data, its keys coming through the desktop's pad input:
// the picture after every tick.
std::vector<uint64_t> replayPictures(const PadFrames& pad, int32_t width) {
    j2mehost::ReplayOptions options;
    options.dataFolder = demoData;
    options.ticks = static_cast<int32_t>(pad.size());
    options.width = width;
    options.quiet = true;
    j2mehost::StringConsole console;
    j2mehost::ReplayRun run(options, j2me::veyraGame(), j2me::takeGameDigest, console);
    TempFolder folder;
    j2mehost::testing::TestPlatform platform(folder.path());
    j2mehost::HostSettings settings;
    j2mehost::applyDefaultBindings(settings);
    j2mehost::CaptureState capture;
    j2mehost::NullOverlay overlay;
    ScriptedPad scripted;
    j2mehost::BridgePhoneKeys keys;
    j2mehost::PlayerInput input(platform, settings, capture, overlay, scripted, keys);
    std::vector<uint64_t> pictures;
    if (run.start()) {
        return pictures;
    }
    input.openGamepad();
    for (int32_t tick = 0; run.wantsTick(tick); ++tick) {
        scripted.buttons = pad[static_cast<std::size_t>(tick)];
        input.pollGamepad();
        run.runTick(tick);
        pictures.push_back(pictureDigest(j2me::screenPicture()));
    }
    run.finish();
    j2me::stopGame();
    return pictures;
}

// Where two runs' frames part, as text for a failure; empty when they are the same.
std::string difference(const std::vector<FrameOutput>& expected, const std::vector<FrameOutput>& actual) {
    if (expected.size() != actual.size()) {
        return std::to_string(expected.size()) + " frames against " + std::to_string(actual.size());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            return "frame " + std::to_string(i) +
                   (expected[i].picture != actual[i].picture ? " picture" : "") +
                   (expected[i].audio != actual[i].audio ? " audio" : "") +
                   (expected[i].samples != actual[i].samples ? " sample count" : "");
        }
    }
    return {};
}

struct LoadedCore {
    explicit LoadedCore(std::map<std::string, std::string> options = {}) : core(corePath) {
        core.saveDirectory = saves.path().string();
        core.options = std::move(options);
    }
    TempFolder saves;
    CoreHarness core;
};

const std::map<std::string, std::string> at800 = {{"veyraplus_width", "800"}, {"veyraplus_frame_rate", "50"}};

TEST(LibretroCoreTest, CampaignFramesEqualTheReplayProgramsPicturesTickForTick) {
    const std::size_t ticks = campaignCheckedTicks();
    ASSERT_GT(ticks, 0u) << "no campaign end in " << VP_CAMPAIGN_PROGRESS;
    const PadFrames pad = campaignPad(ticks);
    const std::vector<uint64_t> reference = replayPictures(pad, 800);
    ASSERT_EQ(reference.size(), ticks);
    LoadedCore loaded(at800);
    ASSERT_TRUE(loaded.core.opened());
    ASSERT_TRUE(loaded.core.load(demoData));
    EXPECT_EQ(loaded.core.fps, 50);
    EXPECT_EQ(loaded.core.sampleRate, 44100);
    for (std::size_t tick = 0; tick < ticks; ++tick) {
        const FrameOutput frame = loaded.core.run(pad[tick]);
        ASSERT_EQ(frame.picture, reference[tick]) << "tick " << tick;
        ASSERT_EQ(frame.samples, 882u) << "tick " << tick;
    }
}

// Serialize, run on, unserialize, run the same input again: the same frames and samples, for the
// states that travel (with their checksum) and for run-ahead's within one instance.
TEST(LibretroCoreTest, RestoredStatesPlayTheSameFramesAndSamples) {
    for (int context : {RETRO_SAVESTATE_CONTEXT_NORMAL, RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE}) {
        SCOPED_TRACE("savestate context " + std::to_string(context));
        constexpr std::size_t span = 120;
        const PadFrames pad = campaignPad(4000);
        LoadedCore loaded(at800);
        loaded.core.savestateContext = context;
        ASSERT_TRUE(loaded.core.load(demoData));
        const std::size_t firstSize = loaded.core.serializeSize();
        ASSERT_GT(firstSize, 0u);
        std::size_t frame = 0;
        for (std::size_t saveAt : {1u, 37u, 400u, 1500u, 2600u, 3300u}) {
            for (; frame < saveAt; ++frame) {
                loaded.core.run(pad[frame]);
            }
            std::vector<uint8_t> state;
            ASSERT_TRUE(loaded.core.serialize(state)) << "frame " << frame;
            const std::vector<FrameOutput> first = loaded.core.runAll(pad, frame, span);
            ASSERT_TRUE(loaded.core.unserialize(state)) << "frame " << frame;
            const std::vector<FrameOutput> again = loaded.core.runAll(pad, frame, span);
            ASSERT_EQ(difference(first, again), "") << "state of frame " << frame;
            frame += span;
            EXPECT_LE(loaded.core.serializeSize(), firstSize);
        }
    }
}

// The campaign's buttons for `ticks` ticks at `rate` frames a second: each frame holds the buttons
// of the tick it runs (at most one), so that every rate plays the same ticks with the same keys.
PadFrames campaignPadAt(int32_t rate, std::size_t ticks) {
    const PadFrames byTick = campaignPad(ticks);
    PadFrames pad(ticks * static_cast<std::size_t>(rate) / 50);
    for (std::size_t frame = 0; frame < pad.size(); ++frame) {
        pad[frame] = byTick[frame * 50 / static_cast<std::size_t>(rate)];
    }
    return pad;
}

// Frames that run no tick and still show another picture than the frame before: in-between ones.
std::size_t movedFramesBetweenTicks(const std::vector<FrameOutput>& frames, int32_t rate) {
    std::size_t moved = 0;
    for (std::size_t frame = 1; frame < frames.size(); ++frame) {
        const bool ticks =
            (frame + 1) * 50 / static_cast<std::size_t>(rate) != frame * 50 / static_cast<std::size_t>(rate);
        if (!ticks && frames[frame].picture != frames[frame - 1].picture) {
            ++moved;
        }
    }
    return moved;
}

// Run-ahead's pattern every frame (serialize, run, unserialize, run) from the first frame on, into
// an empty save folder, shows what plain running shows; a second load in the same process does
// too. At 50 frames a second one picture a tick, above it in-between pictures in the frames between
// ticks. The game's first tick finds no save record and writes one: played again after a restore,
// it finds the folder empty again rather than skipping the language screen.
class LibretroRunAhead : public testing::TestWithParam<int32_t> {};

TEST_P(LibretroRunAhead, AndASecondLoadGiveThePlainRunsFrames) {
    const std::string rate = std::to_string(GetParam());
    // At one frame a tick the campaign's course into the first level's fights; above it, where each
    // tick takes more frames, its first 750 ticks, into the first level where in-between pictures
    // are drawn.
    const PadFrames pad = campaignPadAt(GetParam(), GetParam() == 50 ? 1500 : 750);
    const std::size_t frames = pad.size();
    const std::map<std::string, std::string> options = {{"veyraplus_width", "1120"},
                                                        {"veyraplus_frame_rate", rate}};
    std::vector<FrameOutput> plain;
    {
        LoadedCore loaded(options);
        ASSERT_TRUE(loaded.core.load(demoData));
        plain = loaded.core.runAll(pad, 0, frames);
    }
    if (rate != "50") {
        ASSERT_GT(movedFramesBetweenTicks(plain, GetParam()), 20u) << "in-between pictures are shown";
    }
    LoadedCore loaded(options);
    loaded.core.savestateContext = RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
    ASSERT_TRUE(loaded.core.load(demoData));
    std::vector<uint8_t> state;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        ASSERT_TRUE(loaded.core.serialize(state)) << "frame " << frame;
        loaded.core.run(pad[frame]);
        ASSERT_TRUE(loaded.core.unserialize(state)) << "frame " << frame;
        ASSERT_EQ(difference({plain[frame]}, {loaded.core.run(pad[frame])}), "") << "frame " << frame;
    }
    loaded.core.unload();
    // A fresh save folder that exists, as the first load had: no record in it yet.
    const TempFolder again;
    loaded.core.saveDirectory = again.path().string();
    ASSERT_TRUE(loaded.core.load(demoData));
    EXPECT_EQ(difference(plain, loaded.core.runAll(pad, 0, frames)), "");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LibretroRunAhead, testing::Values(50, 60, 100, 120, 144));

// A frame rate above the tick rate runs the ticks spread over the frames and samples of a second.
TEST(LibretroCoreTest, FrameRatesSpreadTicksAndSamplesOverTheirFrames) {
    for (const char* rate : {"60", "100", "120", "144"}) {
        LoadedCore loaded(std::map<std::string, std::string>{{"veyraplus_frame_rate", rate}});
        ASSERT_TRUE(loaded.core.load(demoData));
        EXPECT_EQ(loaded.core.fps, std::stoi(rate));
        std::size_t samples = 0;
        for (int frame = 0; frame < std::stoi(rate); ++frame) {
            const FrameOutput output = loaded.core.run(0);
            samples += output.samples;
            EXPECT_EQ(output.width, 854) << "auto width";
        }
        EXPECT_EQ(samples, 44100u) << rate;
    }
}

std::string writeFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

bool anyMessageHas(const std::vector<std::string>& messages, const std::string& text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

TEST(LibretroCoreTest, BadGameFilesGiveAMessageAndNoGame) {
    TempFolder files;
    std::string zip = std::string("PK\x03\x04", 4);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {files / "missing.jar", "could not be read"},
        {writeFile(files, "damaged.jar", "PK\x03\x04 not really a zip at all"), "not a readable JAR"},
        {writeFile(files, "empty.jar", ""), "JAR"},
        {files.path().string(), "No game data"},
    };
    for (const auto& [path, message] : cases) {
        LoadedCore loaded;
        EXPECT_FALSE(loaded.core.load(path)) << path;
        EXPECT_TRUE(anyMessageHas(loaded.core.messages, message)) << path;
        loaded.core.run(0);
    }
}

TEST(LibretroCoreTest, TheDemoJarPlaysAfterAMessageNamingIt) {
    LoadedCore loaded(at800);
    ASSERT_TRUE(loaded.core.load(demoJar));
    EXPECT_TRUE(anyMessageHas(loaded.core.messages, "not the verified build"));
    EXPECT_TRUE(anyMessageHas(loaded.core.messages, "SHA-256"));
    std::vector<FrameOutput> jarFrames = loaded.core.runAll({}, 0, 200);
    LoadedCore fromFolder(at800);
    ASSERT_TRUE(fromFolder.core.load(demoData));
    EXPECT_EQ(difference(jarFrames, fromFolder.core.runAll({}, 0, 200)), "");
}

// A damaged state is refused with a message and the game goes on as if it had not been offered.
TEST(LibretroCoreTest, DamagedStatesAreRefusedAndChangeNothing) {
    const PadFrames pad = campaignPad(700);
    LoadedCore reference(at800);
    ASSERT_TRUE(reference.core.load(demoData));
    const std::vector<FrameOutput> expected = reference.core.runAll(pad, 0, 700);

    LoadedCore loaded(at800);
    ASSERT_TRUE(loaded.core.load(demoData));
    loaded.core.runAll(pad, 0, 300);
    std::vector<uint8_t> good;
    ASSERT_TRUE(loaded.core.serialize(good));
    std::vector<std::vector<uint8_t>> damaged;
    damaged.push_back(std::vector<uint8_t>(good.size(), 0));
    damaged.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 40));
    for (std::size_t at : {4u, 12u, 60u, 100u, 2000u, 20000u}) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0x5A;
        damaged.push_back(flipped);
    }
    for (std::size_t length : {12u, 1000u, 100000u}) {
        damaged.push_back(
            std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    }
    std::vector<FrameOutput> frames = loaded.core.runAll(pad, 300, 100);
    for (const std::vector<uint8_t>& state : damaged) {
        loaded.core.messages.clear();
        EXPECT_FALSE(loaded.core.unserialize(state));
        EXPECT_FALSE(loaded.core.messages.empty());
    }
    // Run-ahead's own states carry no checksum: outside run-ahead one is refused.
    loaded.core.savestateContext = RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
    std::vector<uint8_t> unchecked;
    ASSERT_TRUE(loaded.core.serialize(unchecked));
    loaded.core.savestateContext = RETRO_SAVESTATE_CONTEXT_NORMAL;
    EXPECT_FALSE(loaded.core.unserialize(unchecked));
    const std::vector<FrameOutput> rest = loaded.core.runAll(pad, 400, 300);
    frames.insert(frames.end(), rest.begin(), rest.end());
    EXPECT_TRUE(std::equal(frames.begin(), frames.end(), expected.begin() + 300));
}

// Run-ahead's states name the images of one load of the game: anywhere but run-ahead in the same
// instance, and after the game is loaded again, they are refused with a message and change nothing.
TEST(LibretroCoreTest, RunAheadStatesAreRefusedOutsideRunAheadAndAfterTheGameIsLoadedAgain) {
    const PadFrames pad = campaignPad(400);
    LoadedCore reference(at800);
    ASSERT_TRUE(reference.core.load(demoData));
    const std::vector<FrameOutput> expected = reference.core.runAll(pad, 0, 400);

    LoadedCore loaded(at800);
    ASSERT_TRUE(loaded.core.load(demoData));
    loaded.core.runAll(pad, 0, 300);
    loaded.core.savestateContext = RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
    std::vector<uint8_t> runAhead;
    ASSERT_TRUE(loaded.core.serialize(runAhead));
    const auto refusedIn = [&](int context) {
        loaded.core.savestateContext = context;
        loaded.core.messages.clear();
        EXPECT_FALSE(loaded.core.unserialize(runAhead)) << "context " << context;
        EXPECT_FALSE(loaded.core.messages.empty()) << "context " << context;
    };
    for (int context : {RETRO_SAVESTATE_CONTEXT_NORMAL, RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_BINARY,
                        RETRO_SAVESTATE_CONTEXT_ROLLBACK_NETPLAY, RETRO_SAVESTATE_CONTEXT_UNKNOWN}) {
        refusedIn(context);
    }
    loaded.core.savestateContext = RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
    EXPECT_TRUE(loaded.core.unserialize(runAhead));

    loaded.core.unload();
    const TempFolder again; // no save record yet, as at the first load
    loaded.core.saveDirectory = again.path().string();
    ASSERT_TRUE(loaded.core.load(demoData));
    std::vector<FrameOutput> frames = loaded.core.runAll(pad, 0, 300);
    refusedIn(RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE);
    const std::vector<FrameOutput> rest = loaded.core.runAll(pad, 300, 100);
    frames.insert(frames.end(), rest.begin(), rest.end());
    EXPECT_EQ(difference(expected, frames), "");
}

} // namespace
} // namespace veyratest
