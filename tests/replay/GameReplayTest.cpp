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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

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
using testsupport::readPpm;

bool readPng(const fs::path& path, Picture& picture) {
    std::string bytes = readText(path);
    j2me::sys::Result<j2me::PngPicture> decoded = j2me::decodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded) {
        return false;
    }
    picture.width = decoded->width;
    picture.height = decoded->height;
    picture.pixels = std::move(decoded->pixels);
    return true;
}

void writePng(const fs::path& path, const Picture& picture) {
    writeBytes(
        path,
        datakit::encodePng(datakit::compactImage(picture.width, picture.height, picture.pixels)).value());
}

uint32_t bigEndian(const std::string& bytes, std::size_t at, int width) {
    uint32_t value = 0;
    for (int k = 0; k < width; ++k) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + k]);
    }
    return value;
}

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    out.insert(out.end(), {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

// A pack file (flags, count, sizes, types, data length, data) with entry `index` replaced; the
// result has 4-byte sizes.
std::vector<uint8_t> packWithEntry(const std::string& pack, std::size_t index,
                                   const std::vector<uint8_t>& entry) {
    const int width = (pack[0] & 1) != 0 ? 4 : 2;
    const std::size_t count = bigEndian(pack, 1, 2);
    std::size_t at = 3;
    std::vector<uint32_t> sizes;
    for (std::size_t k = 0; k < count; ++k, at += width) {
        sizes.push_back(bigEndian(pack, at, width));
    }
    const std::string types = pack.substr(at, count);
    std::size_t data = at + count + 4;
    std::vector<std::string> entries;
    for (uint32_t size : sizes) {
        entries.push_back(pack.substr(data, size));
        data += size;
    }
    entries[index].assign(entry.begin(), entry.end());
    std::vector<uint8_t> out = {1, uint8_t(count >> 8), uint8_t(count)};
    uint32_t length = 0;
    for (const std::string& bytes : entries) {
        appendBigEndian(out, static_cast<uint32_t>(bytes.size()));
        length += static_cast<uint32_t>(bytes.size());
    }
    out.insert(out.end(), types.begin(), types.end());
    appendBigEndian(out, length);
    for (const std::string& bytes : entries) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

class GameReplay : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps builds that run these tests at the same time out of each other's way.
        folder = fs::temp_directory_path() /
                 (std::string("vp-game-replay-") + info->name() + "-" + std::to_string(getpid()));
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
        return replayScript(workFolder, data, sourceFolder / "scripts" / script, arguments);
    }

    int replayScript(const fs::path& workFolder, const std::string& data, const fs::path& script,
                     const std::string& arguments) {
        fs::create_directories(workFolder);
        std::string command = "cd '" + workFolder.string() + "' && '" + VP_REPLAY_PROGRAM + "' " + data +
                              "--quiet --script '" + script.string() + "' " + arguments +
                              " >stdout.txt 2>stderr.txt";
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

// The demo data with a level directory whose first level lists no layers: the game stays in play
// on a screen that never ends, as it would, and the progress lines say why.
TEST_F(GameReplay, TheProgressLinesNameWhyALevelCannotGoOn) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    for (const fs::directory_entry& file : fs::directory_iterator(VP_DEMO_DATA_DIR)) {
        if (file.path().filename() != "RP1") {
            fs::create_symlink(file.path(), data / file.path().filename());
        }
    }
    writeBytes(data / "RP1", packWithEntry(readText(fs::path(VP_DEMO_DATA_DIR) / "RP1"), 1, {1, 0, 0}));
    ASSERT_EQ(replayOn(folder / "run", "--data '" + data.string() + "' ", firstRun,
                       "--ticks " + std::to_string(firstRunTicks) + " --describe"),
              0)
        << readText(folder / "run" / "stderr.txt");
    const std::vector<std::string> lines = linesOf(readText(folder / "run" / "stdout.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().find("stalled"), std::string::npos) << lines.front();
    EXPECT_TRUE(
        lines.back().ends_with(" state=6 clock=5180 stalled: level 1 has no layers in the level directory"))
        << lines.back();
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

// The first level from the same start: running right into the warden's cut-scene, whose dialog
// fire confirms (held to type faster), then right past its first rooms with two jumps (the right
// key pressed again after each, since any release wipes the held keys), back left, and right again;
// the camera scrolls the layers with parallax all the way.
constexpr const char* levelRun = "level-scroll.txt";
constexpr int levelRunTicks = 1020;

TEST_F(GameReplay, AScrollingLevelReproducesExactlyAtAlphaOneAtBothWidths) {
    for (int width : {800, 1120}) {
        SCOPED_TRACE(width);
        const fs::path work = folder / std::to_string(width);
        ASSERT_EQ(replay(work, levelRun,
                         "--ticks " + std::to_string(levelRunTicks) + " --width " + std::to_string(width) +
                             " --verify-replay"),
                  0)
            << readText(work / "stderr.txt");
        const std::string summary = readText(work / "stdout.txt");
        EXPECT_NE(summary.find(" world ticks reproduced exactly at alpha 1, 0 mismatches, "),
                  std::string::npos)
            << summary;
        EXPECT_GT(std::stol(summary.substr(8)), 550) << summary;
    }
}

TEST_F(GameReplay, AScrollingLevelMatchesItsReferencesAtBothWidths) {
    struct Shot {
        int tick;
        const char* name;
    };
    // Near the start, scrolled right with the parallax showing, and on the way back.
    const Shot shots[] = {{130, "start"}, {739, "scrolled"}, {880, "back"}};
    for (int width : {800, 1120}) {
        SCOPED_TRACE(width);
        const fs::path work = folder / std::to_string(width);
        const std::string prefix = "level-" + std::to_string(width) + "-";
        std::string arguments = "--ticks 881 --width " + std::to_string(width);
        for (const Shot& shot : shots) {
            arguments += " --shot " + std::to_string(shot.tick) + " " + prefix + shot.name + ".ppm";
        }
        arguments += " --mid-shot 739 " + prefix + "scrolled-mid.ppm";
        ASSERT_EQ(replay(work, levelRun, arguments), 0) << readText(work / "stderr.txt");
        for (const Shot& shot : shots) {
            expectReference(work / (prefix + shot.name + ".ppm"), prefix + shot.name);
        }
        expectReference(work / (prefix + "scrolled-mid.ppm"), prefix + "scrolled-mid");
    }
}

// ---- The campaign ----

// Ticks of the campaign's first level for its reference pictures.
constexpr int campaignDialogTick = 440;
constexpr int campaignAmbushTick = 2060;
constexpr int campaignRunTick = 1500;

// One "won" line of the campaign bot: the saved progress record right after a won level.
struct WonLevel {
    int level = 0, tick = 0, unlocked = 0, combo = 0, power = 0;
};

// The won levels of the bot's report, the tick its run ended and the arena's best score as saved
// after the bout (-1 when the bot never left the arena's results).
std::vector<WonLevel> wonLevels(const std::string& progress, int& endTick, int& arenaBest) {
    std::vector<WonLevel> won;
    for (const std::string& line : linesOf(progress)) {
        WonLevel w;
        if (std::sscanf(line.c_str(), "won %d tick %d unlocked %d combo %d power %d", &w.level, &w.tick,
                        &w.unlocked, &w.combo, &w.power) == 5) {
            won.push_back(w);
        }
        std::sscanf(line.c_str(), "ended tick %d", &endTick);
        int tick = 0;
        std::sscanf(line.c_str(), "arena tick %d best %d", &tick, &arenaBest);
    }
    return won;
}

// The bot's report of its fights: "fights died KINDS finished F missed M pickups P phases B".
struct FightReport {
    std::vector<int> died;
    int finished = -1, missed = -1, pickups = -1, phases = -1;
};

FightReport fightReport(const std::string& progress) {
    FightReport report;
    for (const std::string& line : linesOf(progress)) {
        char kinds[64] = {};
        if (std::sscanf(line.c_str(), "fights died %63s finished %d missed %d pickups %d phases %d", kinds,
                        &report.finished, &report.missed, &report.pickups, &report.phases) == 5) {
            std::istringstream list(kinds);
            for (std::string kind; std::getline(list, kind, ',');) {
                if (kind != "-") {
                    report.died.push_back(std::stoi(kind));
                }
            }
        }
    }
    return report;
}

#ifdef VP_SANITIZE
// The sanitizers slow the game down several times: under them the bot plays the first three levels
// (with the first upgrade screen) and the replay checks the first.
constexpr bool wholeCampaign = false;
constexpr int botTickLimit = 11000;
#else
constexpr bool wholeCampaign = true;
constexpr int botTickLimit = 60000;
#endif

// A fresh save played to the end by the campaign bot, which steers by looking at the game and
// fights its way through, and then a bout in the arena: enemies of every kind that can fall fall,
// the bosses too, finishing moves are met and missed (two thirds met, one third missed on purpose),
// bosses lose phases, pickups are collected. Its keys replay in the replay program: the upgrade screens after
// levels 1, 3 and 5, the progress record after every won level and after the arena, every tick of play
// reproduced at alpha 1, the digests of the replay equal to those of the bot's own run tick for
// tick, and chosen pictures of the first level (its dialog with a portrait, the ambush's counter,
// running between ticks) as referenced.
TEST_F(GameReplay, TheCampaignPlaysFromAFreshSaveToItsEndAndReplaysTickForTick) {
    const fs::path keys = folder / "campaign-keys.txt";
    const fs::path botDigests = folder / "bot-digests.txt";
    const std::string bot = std::string("'") + VP_CAMPAIGN_BOT + "' '" + keys.string() + "' '" +
                            botDigests.string() + "' " + std::to_string(botTickLimit) + " >'" +
                            (folder / "progress.txt").string() + "'";
    const int botStatus = std::system(bot.c_str());
    int endTick = 0, arenaBest = -1;
    const std::vector<WonLevel> won = wonLevels(readText(folder / "progress.txt"), endTick, arenaBest);
    if (wholeCampaign) {
        const std::string progress = readText(folder / "progress.txt");
        ASSERT_EQ(botStatus, 0) << progress;
        ASSERT_EQ(won.size(), 10u) << progress;
        EXPECT_GE(arenaBest, 1) << "the arena's crowd falls and counts" << progress;
        // Kinds 5, 7 and 9 cannot be hurt and kind 2 is not placed; every other kind falls, the bosses
        // 6, 8 and 10 among them.
        const FightReport report = fightReport(progress);
        for (int kind : {0, 1, 3, 4, 6, 8, 10}) {
            EXPECT_NE(std::find(report.died.begin(), report.died.end(), kind), report.died.end())
                << "no enemy of kind " << kind << " fell\n"
                << progress;
        }
        EXPECT_GE(report.finished, 1) << progress;
        EXPECT_GE(report.missed, 1) << progress;
        EXPECT_GE(report.phases, 1) << progress;
        EXPECT_GE(report.pickups, 1) << progress;
    } else {
        ASSERT_GE(won.size(), 3u) << readText(folder / "progress.txt");
    }
    for (int level = 0; level < static_cast<int>(won.size()); ++level) {
        SCOPED_TRACE(level);
        const WonLevel& w = won[static_cast<std::size_t>(level)];
        EXPECT_EQ(w.level, level);
        EXPECT_EQ(w.unlocked, std::min(level + 1, 9));
        const int upgrades = (level >= 1) + (level >= 3) + (level >= 5);
        EXPECT_EQ(w.combo, 3 + upgrades);
        EXPECT_EQ(w.power, 80 + 30 * upgrades);
    }

    const int ticks = wholeCampaign ? endTick : won[0].tick + 20;
    std::string arguments =
        "--ticks " + std::to_string(ticks) + " --verify-replay --trace trace.txt --save-out save.bin";
    // Shots of the first level, at alpha 1 and between ticks.
    struct Shot {
        int tick;
        const char* name;
        bool mid;
    };
    const Shot shots[] = {{campaignDialogTick, "campaign-dialog", false},
                          {campaignAmbushTick, "campaign-ambush", false},
                          {campaignRunTick, "campaign-run-mid", true}};
    for (const Shot& shot : shots) {
        arguments += std::string(shot.mid ? " --mid-shot " : " --shot ") + std::to_string(shot.tick) + " " +
                     shot.name + ".ppm";
    }
    ASSERT_EQ(
        replayScript(folder / "replay", std::string("--data '") + VP_DEMO_DATA_DIR + "' ", keys, arguments),
        0)
        << readText(folder / "replay" / "stderr.txt");
    const std::string summary = readText(folder / "replay" / "stdout.txt");
    EXPECT_NE(summary.find(" world ticks reproduced exactly at alpha 1, 0 mismatches, "), std::string::npos)
        << summary;
    EXPECT_GT(std::stol(summary.substr(8)), ticks * 8 / 10) << summary;

    const std::vector<std::string> replayed = linesOf(readText(folder / "replay" / "trace.txt"));
    const std::vector<std::string> played = linesOf(readText(botDigests));
    ASSERT_EQ(replayed.size(), static_cast<std::size_t>(ticks));
    ASSERT_GE(played.size(), replayed.size());
    for (std::size_t tick = 0; tick < replayed.size(); ++tick) {
        ASSERT_EQ(replayed[tick], played[tick]) << "the replay parts from the bot's run at tick " << tick;
    }
    if (wholeCampaign) {
        // The record as saved at the end: version 4, English, six attacks, power 170, level 9 open,
        // and the arena's best score.
        const std::string store = readText(folder / "replay" / "save.bin");
        ASSERT_GE(store.size(), 20u);
        const std::string record = store.substr(store.size() - 20);
        EXPECT_EQ(record.substr(0, 7), std::string("\x04\x00\x18\x06\x00\xAA\x09", 7));
        EXPECT_EQ(static_cast<uint8_t>(record[18]) << 8 | static_cast<uint8_t>(record[19]), arenaBest);
    }
    for (const Shot& shot : shots) {
        expectReference(folder / "replay" / (std::string(shot.name) + ".ppm"), shot.name);
    }
}

} // namespace

// A bout in the arena from the main menu with a fixed key script (the benchmark's fight): two runs
// agree tick by tick and in the digest lines of a tick deep in the bout, every tick of play
// reproduces at alpha 1, and the crowd falls and counts.
TEST_F(GameReplay, TheArenaFightRepeatsRunAfterRunAndReproducesAtAlphaOne) {
    const std::string data = std::string("--data '") + VP_DEMO_DATA_DIR + "' ";
    const std::string arguments = "--ticks 1700 --verify-replay --trace trace.txt --dump 1600 dump.txt";
    for (const char* run : {"first", "second"}) {
        ASSERT_EQ(replayScript(folder / run, data, sourceFolder / "scripts" / "arena-fight.txt", arguments),
                  0)
            << readText(folder / run / "stderr.txt");
    }
    const std::string summary = readText(folder / "first" / "stdout.txt");
    EXPECT_NE(summary.find(" world ticks reproduced exactly at alpha 1, 0 mismatches, "), std::string::npos)
        << summary;
    for (const char* name : {"trace.txt", "dump.txt", "stdout.txt"}) {
        EXPECT_EQ(readText(folder / "first" / name), readText(folder / "second" / name)) << name;
    }
    const std::string dump = readText(folder / "first" / "dump.txt");
    EXPECT_NE(dump.find("n.level=10\n"), std::string::npos) << "the bout runs in the arena";
    const std::size_t score = dump.find("n.arenaScore=");
    ASSERT_NE(score, std::string::npos);
    EXPECT_GE(std::stoi(dump.substr(score + 13)), 1) << "an enemy of the crowd fell";
}

// States of the game: the demo levels and the arena with their fights, played by the bot, and the
// arena's bout of the fight script. Taking and restoring the state every N ticks changes nothing
// the run writes, and a state saved after tick T and loaded in a new process goes on as the
// uninterrupted run did.
class GameStates : public GameReplay {
protected:
    struct Run {
        const char* name;
        fs::path script;
        int ticks;
    };

    // The bout of the fight script, and the bot's play of the fight data (levels 1 to 10 and the
    // arena; under the sanitizers its first levels).
    std::vector<Run> runs() {
        const fs::path keys = folder / "fight-keys.txt";
        const std::string bot = std::string("'") + VP_CAMPAIGN_BOT + "' '" + keys.string() + "' '" +
                                (folder / "bot-digests.txt").string() + "' " + std::to_string(botTickLimit) +
                                " '" + VP_DEMO_DATA_DIR + "' >'" + (folder / "progress.txt").string() + "'";
        std::system(bot.c_str());
        int endTick = 0, arenaBest = -1;
        wonLevels(readText(folder / "progress.txt"), endTick, arenaBest);
        if (endTick == 0) {
            endTick = botTickLimit;
        }
        return {{"arena", sourceFolder / "scripts" / "arena-fight.txt", 1700}, {"campaign", keys, endTick}};
    }

    int replayFights(const fs::path& work, const Run& run, const std::string& arguments) {
        return replayScript(work, std::string("--data '") + VP_DEMO_DATA_DIR + "' ", run.script,
                            "--ticks " + std::to_string(run.ticks) + " " + arguments);
    }
};

TEST_F(GameStates, TakingAndRestoringTheStateEveryNTicksLeavesTheTraceAsItWas) {
    for (Run run : runs()) {
        SCOPED_TRACE(run.name);
        const fs::path plain = folder / run.name / "plain";
        ASSERT_EQ(replayFights(plain, run, "--trace trace.txt --save-out save.bin"), 0)
            << readText(plain / "stderr.txt");
        const std::vector<std::string> expected = linesOf(readText(plain / "trace.txt"));
        for (int every : {1, 7, 50}) {
            SCOPED_TRACE(every);
            Run checked = run;
            // A state every tick of the whole campaign takes minutes: its first levels show it.
            if (every == 1) {
                checked.ticks = std::min(run.ticks, 4000);
            }
            const fs::path work = folder / run.name / std::to_string(every);
            ASSERT_EQ(
                replayFights(work, checked,
                             "--trace trace.txt --save-out save.bin --check-states " + std::to_string(every)),
                0)
                << readText(work / "stderr.txt");
            const std::vector<std::string> traced = linesOf(readText(work / "trace.txt"));
            ASSERT_EQ(traced.size(), static_cast<std::size_t>(checked.ticks));
            for (std::size_t tick = 0; tick < traced.size(); ++tick) {
                ASSERT_EQ(traced[tick], expected[tick]) << "tick " << tick;
            }
            if (checked.ticks == run.ticks) {
                EXPECT_EQ(readText(work / "save.bin"), readText(plain / "save.bin"));
            }
            int taken = 0, failed = -1;
            ASSERT_EQ(std::sscanf(readText(work / "stdout.txt").c_str(),
                                  "states: %d taken and restored, %d failed", &taken, &failed),
                      2)
                << readText(work / "stdout.txt");
            EXPECT_EQ(failed, 0);
            // A tick where the game thread stands elsewhere than at the end of a pass hands the
            // check on; most ticks end there.
            EXPECT_GE(taken, checked.ticks / every * 9 / 10);
        }
    }
}

TEST_F(GameStates, AStateSavedAfterATickAndLoadedGoesOnAsTheUninterruptedRun) {
    for (Run run : runs()) {
        SCOPED_TRACE(run.name);
        std::vector<int> saveTicks = {1200};
        if (std::string(run.name) == "campaign") {
            saveTicks = wholeCampaign ? std::vector<int>{1500, 9000, 21000, run.ticks - 2500}
                                      : std::vector<int>{1500};
        }
        std::string shots;
        for (int t : saveTicks) {
            for (int after : {1000, 2000}) {
                shots += " --shot " + std::to_string(t + after) + " " + std::to_string(t + after) + ".ppm";
            }
        }
        Run whole = run;
        whole.ticks = saveTicks.back() + 2001;
        const fs::path plain = folder / run.name / "plain";
        ASSERT_EQ(replayFights(plain, whole, "--trace trace.txt" + shots), 0)
            << readText(plain / "stderr.txt");
        const std::vector<std::string> expected = linesOf(readText(plain / "trace.txt"));

        for (int t : saveTicks) {
            SCOPED_TRACE(t);
            const fs::path work = folder / run.name / std::to_string(t);
            const std::string state = (work / "state.vpstate").string();
            Run saving = run;
            saving.ticks = t + 100;
            ASSERT_EQ(replayFights(work, saving, "--save-state " + std::to_string(t) + " '" + state + "'"), 0)
                << readText(work / "stderr.txt");
            Run loaded = run;
            loaded.ticks = t + 2001;
            const std::string laterShots = " --shot " + std::to_string(t + 1000) + " a.ppm --shot " +
                                           std::to_string(t + 2000) + " b.ppm";
            ASSERT_EQ(
                replayFights(work, loaded, "--load-state '" + state + "' --trace trace.txt" + laterShots), 0)
                << readText(work / "stderr.txt");
            const std::vector<std::string> traced = linesOf(readText(work / "trace.txt"));
            ASSERT_FALSE(traced.empty());
            const int first = std::stoi(traced.front());
            EXPECT_GT(first, t);
            EXPECT_LE(first, t + 20)
                << "the state waits for the end of a pass, which comes within a few ticks";
            ASSERT_EQ(traced.size(), static_cast<std::size_t>(t + 2001 - first));
            for (std::size_t i = 0; i < traced.size(); ++i) {
                ASSERT_EQ(traced[i], expected[static_cast<std::size_t>(first) + i]) << "tick " << first + i;
            }
            EXPECT_EQ(readText(work / "a.ppm"), readText(plain / (std::to_string(t + 1000) + ".ppm")));
            EXPECT_EQ(readText(work / "b.ppm"), readText(plain / (std::to_string(t + 2000) + ".ppm")));
        }
    }
}

// A state file that cannot be used ends the run before its first tick with exit code 2 and a
// message naming the file and the fault.
TEST_F(GameStates, AStateFileThatCannotBeUsedIsRefusedWithExitCode2) {
    const Run arena{"arena", sourceFolder / "scripts" / "arena-fight.txt", 300};
    const fs::path good = folder / "good.vpstate";
    ASSERT_EQ(replayFights(folder / "save", arena, "--save-state 250 '" + good.string() + "'"), 0)
        << readText(folder / "save" / "stderr.txt");
    const std::string bytes = readText(good);
    ASSERT_GT(bytes.size(), 200u);
    const auto write = [&](const char* name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    };
    std::string damaged = bytes;
    damaged[damaged.size() / 2] ^= 0x40;
    const fs::path huge = folder / "huge.vpstate";
    fs::copy_file(good, huge);
    fs::resize_file(huge, std::uintmax_t(1) << 30);

    // The demo data with one file more is other game data to a state.
    const fs::path otherData = folder / "other-data";
    fs::create_directories(otherData);
    for (const fs::directory_entry& file : fs::directory_iterator(VP_DEMO_DATA_DIR)) {
        fs::create_symlink(file.path(), otherData / file.path().filename());
    }
    std::ofstream(otherData / "extra.txt") << "another build\n";

    struct Case {
        const char* what;
        fs::path file;
        std::string data;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", write("short.vpstate", bytes.substr(0, bytes.size() / 2)), VP_DEMO_DATA_DIR,
         "cut short"},
        {"damaged", write("damaged.vpstate", damaged), VP_DEMO_DATA_DIR, "checksum"},
        {"not a state", write("text.vpstate", "hello\n"), VP_DEMO_DATA_DIR, "state"},
        {"huge", huge, VP_DEMO_DATA_DIR, "large"},
        {"missing", folder / "missing.vpstate", VP_DEMO_DATA_DIR, "missing.vpstate"},
        {"other game data", good, otherData.string(), "game data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path work = folder / "load";
        EXPECT_EQ(replayScript(work, "--data '" + c.data + "' ", arena.script,
                               "--ticks 400 --trace trace.txt --load-state '" + c.file.string() + "'"),
                  2);
        const std::string error = readText(work / "stderr.txt");
        EXPECT_EQ(error.rfind("cannot load the state " + c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_EQ(readText(work / "trace.txt"), "") << "no tick runs";
    }
}
