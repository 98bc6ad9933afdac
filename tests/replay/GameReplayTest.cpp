// The replay program on the translated game and the demo data: runs repeat digest for digest, the
// alpha-1 proof holds over every tick of play, and chosen ticks match their reference pictures.
//
// The key scripts live in scripts/, the reference pictures (PNG) in references/. When a picture
// differs, the actual picture and a difference picture are written beside its reference
// (NAME.actual.png, NAME.diff.png). VP_REGENERATE_REFERENCES=1 in the environment rewrites the
// references from the current build instead of comparing.

#include "runtime/io/Png.h"
#include "tests/support/Pictures.h"
#include "tools/datakit/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path sourceFolder = VP_REPLAY_TEST_SOURCE_DIR;

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using testsupport::differencePicture;
using testsupport::Picture;

// Reads the replay program's own PPM form: "P6\nW H\n255\n" and three bytes per pixel.
bool readPpm(const fs::path& path, Picture& picture) {
    std::string bytes = readText(path);
    std::istringstream header(bytes);
    std::string magic;
    int maximum = 0;
    header >> magic >> picture.width >> picture.height >> maximum;
    if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    if (bytes.size() != start + count * 3) {
        return false;
    }
    picture.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* rgb = reinterpret_cast<const uint8_t*>(bytes.data() + start + i * 3);
        picture.pixels[i] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return true;
}

bool readPng(const fs::path& path, Picture& picture) {
    std::string bytes = readText(path);
    bool hasAlpha = false;
    return j2me::decodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), picture.width,
        picture.height, picture.pixels, hasAlpha);
}

void writePng(const fs::path& path, const Picture& picture) {
    writeBytes(path,
               datakit::encodePng(datakit::compactImage(picture.width, picture.height, picture.pixels)));
}

class GameReplay : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("vp-game-replay-") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs veyraplus-replay on the demo data in `workFolder` with a script of scripts/.
    int replay(const fs::path& workFolder, const std::string& script, const std::string& arguments) {
        return replayOn(workFolder, std::string("--data '") + VP_DEMO_DATA_DIR + "' ", script, arguments);
    }

    // The same with `data` as the data option (empty for the default folder).
    int replayOn(const fs::path& workFolder, const std::string& data, const std::string& script,
                 const std::string& arguments) {
        fs::create_directories(workFolder);
        std::string command = "cd '" + workFolder.string() + "' && '" + VP_REPLAY_PROGRAM + "' " + data +
                              "--quiet --script '" + (sourceFolder / "scripts" / script).string() + "' " +
                              arguments + " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Compares a shot with its reference, or rewrites the reference when asked to.
    void expectReference(const fs::path& shot, const std::string& name) {
        Picture actual;
        ASSERT_TRUE(readPpm(shot, actual)) << shot;
        const fs::path reference = sourceFolder / "references" / (name + ".png");
        const char* regenerate = std::getenv("VP_REGENERATE_REFERENCES");
        if (regenerate != nullptr && std::string(regenerate) == "1") {
            writePng(reference, actual);
            return;
        }
        Picture expected;
        ASSERT_TRUE(readPng(reference, expected))
            << "missing reference " << reference << " (VP_REGENERATE_REFERENCES=1 writes it)";
        const fs::path actualPath = sourceFolder / "references" / (name + ".actual.png");
        const fs::path differencePath = sourceFolder / "references" / (name + ".diff.png");
        if (expected == actual) {
            fs::remove(actualPath);
            fs::remove(differencePath);
            return;
        }
        writePng(actualPath, actual);
        if (expected.width == actual.width && expected.height == actual.height) {
            writePng(differencePath, differencePicture(expected, actual));
        }
        ADD_FAILURE() << name << " differs from its reference; see " << actualPath << " and "
                      << differencePath;
    }

    fs::path folder;
};

// A fresh first run: each splash screen skipped with fire, English, sound on, the first level from
// the main menu, its intro skipped into play, then walking, attacking, jumping and pausing.
constexpr const char* firstRun = "first-run-into-play.txt";
constexpr int firstRunTicks = 260;
// Ticks of that run that enter play, and leave it for the pause menu and come back.
constexpr int playStartTick = 105;
constexpr int pauseTick = 210;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(GameReplay, TwoRunsAgreeTickByTickAndFileByFile) {
    const std::string arguments = "--ticks " + std::to_string(firstRunTicks) +
                                  " --trace trace.txt --dump 150 dump.txt --calls 150 calls.txt"
                                  " --shot 150 shot.ppm --mid-shot 150 mid.ppm --describe";
    ASSERT_EQ(replay(folder / "first", firstRun, arguments), 0) << readText(folder / "first" / "stderr.txt");
    ASSERT_EQ(replay(folder / "second", firstRun, arguments), 0);
    const std::vector<std::string> first = linesOf(readText(folder / "first" / "trace.txt"));
    const std::vector<std::string> second = linesOf(readText(folder / "second" / "trace.txt"));
    ASSERT_EQ(first.size(), static_cast<std::size_t>(firstRunTicks));
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t tick = 0; tick < first.size(); ++tick) {
        ASSERT_EQ(first[tick], second[tick]) << "the runs part at tick " << tick;
    }
    // The script reaches play and pauses it.
    EXPECT_TRUE(first[playStartTick].ends_with(" 6")) << first[playStartTick];
    EXPECT_TRUE(first[pauseTick].ends_with(" 7")) << first[pauseTick];
    for (const char* name : {"dump.txt", "calls.txt", "shot.ppm", "mid.ppm", "stdout.txt"}) {
        const std::string output = readText(folder / "first" / name);
        EXPECT_FALSE(output.empty()) << name;
        EXPECT_EQ(output, readText(folder / "second" / name)) << name;
    }
    EXPECT_NE(readText(folder / "first" / "calls.txt").find("n."), std::string::npos);
}

TEST_F(GameReplay, WithoutDataOptionTheDataComesFromBelowTheWorkingDirectory) {
    fs::create_directories(folder / "default" / "vp");
    fs::create_directory_symlink(VP_DEMO_DATA_DIR, folder / "default" / "vp" / "extracted");
    const std::string arguments = "--ticks 120 --trace trace.txt";
    ASSERT_EQ(replayOn(folder / "default", "", firstRun, arguments), 0);
    ASSERT_EQ(replay(folder / "given", firstRun, arguments), 0);
    const std::string trace = readText(folder / "default" / "trace.txt");
    EXPECT_TRUE(linesOf(trace).back().ends_with(" 6")) << "no play without the data";
    EXPECT_EQ(trace, readText(folder / "given" / "trace.txt"));
    // Nothing but the files asked for is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "default"), fs::directory_iterator()), 4);
}

TEST_F(GameReplay, EveryTickOfPlayReproducesExactlyAtAlphaOne) {
    ASSERT_EQ(replay(folder, firstRun, "--ticks " + std::to_string(firstRunTicks) + " --verify-replay"), 0)
        << readText(folder / "stderr.txt");
    const std::string summary = readText(folder / "stdout.txt");
    EXPECT_TRUE(summary.starts_with("replay: ")) << summary;
    EXPECT_NE(summary.find(" world ticks reproduced exactly at alpha 1, 0 mismatches, "), std::string::npos)
        << summary;
    // Play runs from tick 105 with a pause at 210..219; the first two recorded paints of each
    // stretch make no in-between picture.
    const long compared = std::stol(summary.substr(8));
    EXPECT_GT(compared, 100) << summary;
}

TEST_F(GameReplay, ChosenTicksMatchTheirReferences) {
    struct Shot {
        int tick;
        const char* name;
    };
    // The brand splash, the loading screen, the main menu and play.
    const Shot shots[] = {{7, "first-run-brand"},
                          {40, "first-run-loading"},
                          {58, "first-run-main-menu"},
                          {150, "first-run-play"}};
    std::string arguments = "--ticks 151";
    for (const Shot& shot : shots) {
        arguments += " --shot " + std::to_string(shot.tick) + " " + shot.name + ".ppm";
    }
    ASSERT_EQ(replay(folder, firstRun, arguments), 0) << readText(folder / "stderr.txt");
    for (const Shot& shot : shots) {
        expectReference(folder / (std::string(shot.name) + ".ppm"), shot.name);
    }
}

} // namespace
