// Two starts of the game in one process: the campaign bot plays the campaign in a process of its
// own, then its keys are replayed here twice, the game stopped in between. Both runs give the
// bot's digest at every tick, so the second start is as fresh as a new process.
#include "game/GameDigest.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/bridge/KeyScript.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifdef VP_SANITIZE
// The sanitizers slow the game down several times: under them the campaign's first levels.
constexpr int campaignTicks = 4000;
#else
constexpr int campaignTicks = 60000;
#endif

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The replay program's trace line of the tick just run: "TICK DIGEST SCREEN".
std::string traceLine(int tick, const veyratest::GameRig& rig) {
    return std::to_string(tick) + " " + std::to_string(j2me::takeGameDigest(nullptr)) + " " +
           std::to_string(rig.screen());
}

// Runs the keys for `ticks` ticks in a new rig (the bot's start: width 800, no PC options) and
// gives the trace lines; the rig stops the game as it goes.
std::vector<std::string> playKeys(const j2me::KeySchedule& keys, std::size_t ticks) {
    std::vector<std::string> lines;
    veyratest::GameRig rig;
    rig.start(800, false);
    for (std::size_t tick = 0; tick < ticks; ++tick) {
        j2me::deliverScriptedKeys(keys, static_cast<int64_t>(tick));
        rig.tick();
        lines.push_back(traceLine(static_cast<int>(tick), rig));
    }
    return lines;
}

TEST(Restart, TwoStartsInOneProcessPlayTheCampaignDigestForDigestAsAFreshProcess) {
    const fs::path folder = fs::temp_directory_path() / ("vp-restart-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path keysPath = folder / "campaign-keys.txt";
    const fs::path digestsPath = folder / "bot-digests.txt";
    const std::string bot = std::string("'") + VP_CAMPAIGN_BOT + "' '" + keysPath.string() + "' '" +
                            digestsPath.string() + "' " + std::to_string(campaignTicks) + " >'" +
                            (folder / "progress.txt").string() + "'";
    const int status = std::system(bot.c_str());
#ifndef VP_SANITIZE
    ASSERT_EQ(status, 0) << readText(folder / "progress.txt");
#else
    (void)status;
#endif
    const std::vector<std::string> fresh = linesOf(readText(digestsPath));
    ASSERT_GT(fresh.size(), 1000u);
    j2me::KeySchedule keys;
    j2me::readKeyScript(readText(keysPath), j2me::ScriptLayout::OnePerLine, keys);

    const std::vector<std::string> first = playKeys(keys, fresh.size());
    const std::vector<std::string> second = playKeys(keys, fresh.size());
    for (std::size_t tick = 0; tick < fresh.size(); ++tick) {
        ASSERT_EQ(first[tick], fresh[tick]) << "the first start parts from a fresh process at tick " << tick;
        ASSERT_EQ(second[tick], first[tick]) << "the second start parts from the first at tick " << tick;
    }
    fs::remove_all(folder);
}

} // namespace
