// Damaged game data against the readers: size fields that claim far more than the bytes present,
// a picture that claims a huge size, and scripts and levels that can no longer run on. The
// readers must size what they allocate by the data (checked under an address-space limit), give
// the outcome of any other damaged field, and the log must say once why a level stands still.
#include "game/StallNote.h"
#include "game/c.h"
#include "game/f.h"
#include "game/i.h"
#include "game/n.h"
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Image.h"
#include "tests/game/NoMidlet.h"
#include "tests/support/ResultChecks.h"
#include "tools/datakit/Deflate.h"
#include "tools/datakit/LevelData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace j2me {
namespace {

using Bytes = std::vector<uint8_t>;

void putInt(Bytes& out, uint32_t value) {
    out.insert(out.end(), {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

// A pack with 4-byte size fields: `claimed` sizes (what the fields say) over the entries' bytes.
Bytes packOf(const std::vector<Bytes>& entries, const std::vector<uint32_t>& claimed) {
    Bytes pack = {1, 0, static_cast<uint8_t>(entries.size())};
    Bytes data;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        putInt(pack, claimed[k]);
        data.insert(data.end(), entries[k].begin(), entries[k].end());
    }
    pack.insert(pack.end(), entries.size(), 0);
    putInt(pack, static_cast<uint32_t>(data.size()));
    pack.insert(pack.end(), data.begin(), data.end());
    return pack;
}

std::vector<uint32_t> trueSizes(const std::vector<Bytes>& entries) {
    std::vector<uint32_t> sizes;
    for (const Bytes& entry : entries) {
        sizes.push_back(static_cast<uint32_t>(entry.size()));
    }
    return sizes;
}

// A text bank of "Hi" and "Yo".
const Bytes twoTexts = {0, 2, 0, 2, 'H', 'i', 0, 2, 'Y', 'o'};
// A layer stream cut to one byte: every section present, a map of 4095 x 4095 cells claimed.
const Bytes cutLayer = {0xFF};

class TextCanvas final : public s {
public:
    TextCanvas() : s(nullptr) {}
    void frameUpdate() override {}
    void drawGame(Ref<Graphics>) override {}
};

class LevelCanvas final : public n {
public:
    LevelCanvas() : n(make<gametest::NoMidlet>()) {}
};

struct LogLines final : LogSink {
    LogLines() { setLogSink(this); }
    ~LogLines() override { setLogSink(nullptr); }
    void logLine(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

void freshGame(const Bytes& pack1) {
    resourceTable().clear();
    resourceTable()["RP1"] = pack1;
    s::clinit();
    r::clinit();
    n::clinit();
    f::a();
    stallnote::clear();
}

// The texts of bank 1025 as the game reads them; "" for a text that raises.
std::vector<std::string> readTexts() {
    Ref<TextCanvas> canvas = make<TextCanvas>();
    canvas->h(1025);
    std::vector<std::string> texts;
    for (int32_t id = 0; canvas->a_Ac && id + 1 < canvas->a_Ac->length; ++id) {
        texts.push_back(toUtf8(canvas->a_LString(id)));
    }
    return texts;
}

// Opens level `level` (from 0) of directory 1025 and builds its layers, as the loading screen does.
void loadLevel(int32_t level) {
    Ref<LevelCanvas> canvas = make<LevelCanvas>();
    n::level = level;
    n::loadTarget = 6; // the play screen
    n::levelDirectory = r::b(1025);
    for (int32_t step = 12; step <= 14; ++step) {
        canvas->g(step);
    }
}

// A directory of one level with `layers` layers, each the stream of resource `layer`.
Bytes directoryOf(int32_t layers, int32_t layer) {
    Bytes directory = {1, static_cast<uint8_t>(layers), 0};
    for (int32_t k = 0; k < layers; ++k) {
        putInt(directory, static_cast<uint32_t>(layer));
    }
    return directory;
}

// A palette PNG of width x height pixels, all index 0, one bit each: a few kilobytes for a huge
// picture. The image data is built once per size.
Bytes hugePng(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, const Bytes& data) {
        putInt(png, static_cast<uint32_t>(data.size()));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        putInt(png, 0); // the decoder reads no CRC
    };
    Bytes header;
    putInt(header, width);
    putInt(header, height);
    header.insert(header.end(), {1, 3, 0, 0, 0});
    chunk("IHDR", header);
    chunk("PLTE", {0x10, 0x20, 0x30});
    const Bytes raw(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), 0);
    chunk("IDAT", datakit::zlibCompress(raw));
    chunk("IEND", {});
    return png;
}

#if !defined(VP_SANITIZE)
// In the child: the limit, the check, its verdict as the exit status.
[[noreturn]] void runLimited(const std::function<j2me::sys::Result<void>()>& check) {
    const rlim_t bytes = rlim_t{512} << 20;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::fputs("setrlimit failed\n", stderr);
        std::_Exit(2);
    }
    const j2me::sys::Result<void> checked = check();
    if (!checked) {
        std::fputs(checked.errorText().c_str(), stderr);
        std::_Exit(1);
    }
    std::_Exit(0);
}
#endif

// Runs `check` in a child process whose address space is limited to 512 MB; the child reports a
// failure on standard error and through its exit status. A reader that allocates what a damaged
// field claims runs out of memory there and aborts.
void underAddressSpaceLimit(const std::function<j2me::sys::Result<void>()>& check) {
#if defined(VP_SANITIZE)
    (void)check;
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
    EXPECT_EXIT(runLimited(check), ::testing::ExitedWithCode(0), "^$");
#endif
}

// ---------------------------------------------------------------------------------------------
// Memory bounded by the bytes present

// Outside the limit the fields claim only 64 MB, so that a reader that trusts them costs little
// here: the texts are the bank's own, as with its true sizes.
TEST(HostileData, ASizeFieldClaimingTwoGigabytesCostsOnlyTheBytesPresent) {
    for (uint32_t claim : {static_cast<uint32_t>(twoTexts.size()), uint32_t{64} << 20}) {
        freshGame(packOf({{}, twoTexts}, {0, claim}));
        EXPECT_EQ(readTexts(), (std::vector<std::string>{"Hi", "Yo"})) << claim;
    }
    underAddressSpaceLimit([]() -> j2me::sys::Result<void> {
        freshGame(packOf({{}, twoTexts}, {0, 0x7FFFFFFF}));
        if (readTexts() != std::vector<std::string>{"Hi", "Yo"}) {
            return j2me::sys::makeError("the texts differ\n");
        }
        return {};
    });
}

// Every layer falls back to an empty one, as a layer damaged anywhere else does. Outside the
// limit three layers show it; the 255 (8 GB if each took its claimed map) run under the limit.
TEST(HostileData, ALevelOf255LayersCutToOneByteLoadsAsEmptyLayers) {
    auto check = [](int32_t layers) -> j2me::sys::Result<void> {
        const std::vector<Bytes> entries = {{}, directoryOf(layers, 1026), cutLayer};
        freshGame(packOf(entries, trueSizes(entries)));
        loadLevel(0);
        if (n::layerCount != layers || !n::layers || n::layers->length != layers) {
            return j2me::sys::makeError("the level does not have its layers\n");
        }
        for (int32_t k = 0; k < layers; ++k) {
            const Ref<j2me::i>& layer = n::layers[k];
            if (!layer || layer->width != 0 || layer->height != 0) {
                return j2me::sys::makeError("layer " + std::to_string(k) + " is not empty\n");
            }
        }
        return {};
    };
    EXPECT_TRUE(vptest::succeeded(check(3)));
    underAddressSpaceLimit([&] { return check(255); });
}

// A map as large as the format allows still loads when its stream codes it (long runs of one tile
// take a few bytes): only a map that its stream could never hold is refused.
TEST(HostileData, ALevelMapIsRefusedOnlyWhenItsStreamCouldNeverHoldIt) {
    datakit::TileLayer tiles;
    tiles.baseCount = 2;
    tiles.tilesetImage = -1;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 4095;
    tiles.rows = 3;
    tiles.tiles.assign(std::size_t{4095} * 3, 2);
    datakit::LayerStream stream;
    stream.tiles = tiles;
    const Bytes honest = datakit::encodeLayerStream(stream).value();
    EXPECT_LT(honest.size(), 200u);
    const std::pair<Bytes, int32_t> cases[] = {{honest, 4095 * 8}, {cutLayer, 0}};
    for (const auto& [layer, width] : cases) {
        const std::vector<Bytes> entries = {{}, directoryOf(1, 1026), layer};
        freshGame(packOf(entries, trueSizes(entries)));
        loadLevel(0);
        ASSERT_EQ(n::layerCount, 1);
        EXPECT_EQ(n::layers[0]->width, width) << layer.size() << " bytes";
    }
}

// Enemies whose script lengths run past the stream's end (there every byte reads 0xFF) keep the
// bytes present and 64 of those 0xFF bytes, enough for the script to stop at the first word past
// the end as it would; 16 scripts of 65535 bytes each are not made.
TEST(HostileData, AScriptCutByTheStreamsEndKeepsWhatCanStillRun) {
    datakit::BitWriter bits;
    bits.bits(0, 8);                  // header
    bits.bits(0b001, 3);              // no kinds, no tiles, objects
    bits.bits(1, 16);                 // stride
    bits.bits(0, 10);                 // origin x
    bits.bits(0, 10);                 // origin y
    bits.bits(1, 10);                 // one group
    bits.bits(0, 5);                  // positions of zero bits: all at the origin
    bits.bits(2, 10);                 // enemies
    bits.bits(16, 12);                // sixteen of them
    bits.bits(7, 8);                  // the first: id 7
    bits.bits(0, 4 + 4 + 16 + 1 + 1); // kind, respawns, delay, mirrored, active
    bits.bits(65535, 16);             // a script of 65535 bytes...
    bits.bits(0x0012, 16);            // ...of which only a wait's opcode is there
    const std::vector<Bytes> entries = {{}, directoryOf(1, 1026), bits.finish()};
    freshGame(packOf(entries, trueSizes(entries)));
    loadLevel(0);
    ASSERT_EQ(n::scriptedCount, 16);
    for (int32_t k = 0; k < 16; ++k) {
        const Ref<a>& enemy = n::scriptedActors[k];
        ASSERT_TRUE(enemy && enemy->script);
        // The bytes still there (the last one partly), then 64 more.
        EXPECT_EQ(enemy->script->a_Ab->length, enemy->id == 7 ? 3 + 64 : 64) << "enemy " << k;
    }
}

TEST(HostileData, APictureClaimingMoreThanTheBudgetIsRefusedBeforeDecoding) {
    const Bytes huge = hugePng(8192, 8192);
    EXPECT_LT(huge.size(), 32u << 10) << "a few kilobytes for 8192 x 8192 pixels";
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(huge.size()));
    std::copy(huge.begin(), huge.end(), reinterpret_cast<uint8_t*>(bytes->data()));
    const std::size_t before = Image::decodedPixelsInUse();
    try {
        Image::createImage(bytes, 0, bytes->length);
        ADD_FAILURE() << "the picture was decoded";
    } catch (const JavaThrow& thrown) {
        EXPECT_EQ(std::string(thrown.exception->className), "java.io.IOException");
        EXPECT_EQ(toUtf8(thrown.exception->getMessage()), "image budget exceeded: 8192 x 8192 pixels");
    }
    EXPECT_EQ(Image::decodedPixelsInUse(), before);
    underAddressSpaceLimit([&]() -> j2me::sys::Result<void> {
        try {
            Image::createImage(bytes, 0, bytes->length);
        } catch (const JavaThrow&) {
            return {};
        }
        return j2me::sys::makeError("the picture was decoded\n");
    });
}

// The budget counts the pictures alive: what is left of it decides, and a picture gone gives its
// share back.
TEST(HostileData, TheImageBudgetCountsThePicturesAlive) {
    const Bytes quarter = hugePng(4096, 4096); // a quarter of the 8192 x 8192 pixels: half the budget
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(quarter.size()));
    std::copy(quarter.begin(), quarter.end(), reinterpret_cast<uint8_t*>(bytes->data()));
    const std::size_t before = Image::decodedPixelsInUse();
    ASSERT_EQ(before, 0u) << "no other picture is alive in this program";
    Ref<Image> first = Image::createImage(bytes, 0, bytes->length);
    EXPECT_EQ(Image::decodedPixelsInUse(), std::size_t{4096} * 4096);
    Ref<Image> second = Image::createImage(bytes, 0, bytes->length);
    EXPECT_EQ(Image::decodedPixelsInUse(), Image::decodedPixelBudget);
    const Bytes small = hugePng(1, 1);
    Arr<int8_t> one = newArray<int8_t>(static_cast<int32_t>(small.size()));
    std::copy(small.begin(), small.end(), reinterpret_cast<uint8_t*>(one->data()));
    std::string refused;
    try {
        Image::createImage(one, 0, one->length);
    } catch (const JavaThrow& thrown) {
        refused = toUtf8(thrown.exception->getMessage());
    }
    EXPECT_EQ(refused, "image budget exceeded: 1 x 1 pixels");
    second = nullptr;
    EXPECT_EQ(Image::decodedPixelsInUse(), std::size_t{4096} * 4096);
    EXPECT_EQ(Image::createImage(one, 0, one->length)->getWidth(), 1);
    first = nullptr;
    EXPECT_EQ(Image::decodedPixelsInUse(), 0u);
}

// ---------------------------------------------------------------------------------------------
// A level that can no longer go on says why, once

Ref<c> scriptOf(const std::vector<int32_t>& words) {
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(words.size()) * 2);
    for (std::size_t k = 0; k < words.size(); ++k) {
        bytes[static_cast<int32_t>(2 * k)] = static_cast<int8_t>(words[k] >> 8);
        bytes[static_cast<int32_t>(2 * k + 1)] = static_cast<int8_t>(words[k]);
    }
    Ref<c> script = make<c>();
    script->a(bytes);
    return script;
}

// Level 2's script regions hold `scripts`, in order; the canvas runs each as a region would.
Ref<LevelCanvas> levelWithScripts(const std::vector<Ref<c>>& scripts) {
    freshGame({});
    Ref<LevelCanvas> canvas = make<LevelCanvas>();
    n::level = 1;
    const auto count = static_cast<int32_t>(scripts.size());
    n::regionScripts = newArray<Ref<c>>(count);
    for (int32_t k = 0; k < count; ++k) {
        n::regionScripts[k] = scripts[static_cast<std::size_t>(k)];
    }
    n::regionCount = count;
    n::scriptedActors = newArray<Ref<a>>(0);
    n::scriptedCount = 0;
    return canvas;
}

TEST(HostileData, AScriptStoppedForGoodIsNamedOnceInTheLog) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"an unknown instruction",
         {17, 1, 77, 17, 0},
         "level script 3 of level 2 stopped at an unknown instruction 77"},
        {"an opcode of -1", {-1}, "level script 3 of level 2 stopped at an unknown instruction -1"},
        {"a wait of -1",
         {17, 1, 18, -1, 17, 0},
         "level script 3 of level 2 stopped at a wait of -1 ms, which never ends"},
        // An operand that happens to read like an unknown opcode is no stop.
        {"a wait that ends", {18, 77}, ""},
        {"a script that runs to its end", {17, 1, 16}, ""},
        {"a dialog that waits for its key", {1}, ""},
    };
    for (const Case& test : cases) {
        LogLines log;
        Ref<c> script = scriptOf(test.words);
        Ref<LevelCanvas> canvas = levelWithScripts({scriptOf({16}), scriptOf({16}), script});
        canvas->a(script);
        canvas->a(script); // a second run of the same stopped script says nothing more
        const std::vector<std::string> expected =
            test.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{test.logged};
        EXPECT_EQ(log.lines, expected) << test.what;
        EXPECT_EQ(stallnote::cause(), test.logged) << test.what;
    }
}

TEST(HostileData, TheFirstCauseStaysUntilTheNextLevelStarts) {
    LogLines log;
    Ref<c> unknown = scriptOf({99});
    Ref<c> forever = scriptOf({18, -1});
    Ref<LevelCanvas> canvas = levelWithScripts({unknown, forever});
    canvas->a(unknown);
    canvas->a(forever);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"level script 1 of level 2 stopped at an unknown instruction 99"});
    stallnote::clear();
    Ref<c> again = scriptOf({18, -1});
    n::regionScripts[1] = again;
    canvas->a(again);
    EXPECT_EQ(log.lines.back(), "level script 2 of level 2 stopped at a wait of -1 ms, which never ends");
}

TEST(HostileData, ALevelWithoutLayersIsNamedInTheLog) {
    struct Case {
        const char* what;
        Bytes directory;
        int32_t level;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"no layers listed",
         {2, 1, 0, 0, 0, 4, 2, 0, 0},
         1,
         {"level 2 has no layers in the level directory"}},
        {"the directory ends before the level",
         {2, 1, 0, 0, 0, 4, 2},
         1,
         {"level 2 has no layers in the level directory"}},
        {"an empty directory", {}, 0, {"level 1 has no layers in the level directory"}},
        {"a level with its layer", {2, 1, 0, 0, 0, 4, 2, 0, 0}, 0, {}},
    };
    for (const Case& test : cases) {
        LogLines log;
        const std::vector<Bytes> entries = {{}, test.directory, cutLayer};
        freshGame(packOf(entries, trueSizes(entries)));
        loadLevel(test.level);
        EXPECT_EQ(log.lines, test.logged) << test.what;
    }
}

} // namespace
} // namespace j2me
