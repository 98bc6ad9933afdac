#pragma once
// The replay checker's run: the game without window or sound on a data folder, fed a script of key
// events by world tick, every tick run back to back. It can write a digest line per tick, the
// digest's field lines after one tick, the method trace of one tick and pictures of chosen ticks;
// with verification it draws every tick's in-between pictures and checks that the one at alpha 1
// equals the tick's own picture.

#include "replay/Console.h"
#include "replay/HeadlessHost.h"
#include "replay/ReplayCommandLine.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/bridge/KeyScript.h"
#include "runtime/io/Sha256.h"
#include "runtime/sys/Result.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace j2mehost {

// The game's state digest; with `lines`, one text line per contributed value.
using DigestFunction = uint64_t (*)(std::vector<std::string>* lines);

struct ReplayCounters {
    int64_t compared = 0;          // ticks whose alpha-1 picture was made
    int64_t mismatches = 0;        // of those, the ones that differed from the tick's picture
    int64_t inBetweenPictures = 0; // pictures made at alpha 0.25, 0.5 and 0.75
    int64_t statesChecked = 0;     // --check-states: states taken and restored
    int64_t statesFailed = 0;      // of those, the ones that could not be taken or restored
};

inline constexpr int exitSuccess = 0;
inline constexpr int exitVerificationFailed = 1;
inline constexpr int exitUsage = 2;
inline constexpr int exitGameDied = 3; // the game thread ended through an uncaught exception

// One run, in steps so that a benchmark can drive the ticks itself: start(), then runTick() for
// tick 0, 1, ... while wanted, then finish().
class ReplayRun {
public:
    ReplayRun(const ReplayOptions& options, const j2me::GameBinding& game, DigestFunction digest,
              Console& console);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Reads the save and the script, starts the game, writes the font metrics. An exit code when
    // the run ends here (an unreadable input, or zero ticks to run).
    std::optional<int> start();
    // The first tick to run: 0, or the one after a loaded state's.
    int32_t firstTick() const { return firstTick_; }
    // Whether tick `tick` is to run: below the requested count and the game still going.
    bool wantsTick(int32_t tick) const;
    void runTick(int32_t tick);
    // The summary and the save; the exit code.
    int finish();

    // Switches the alpha-1 check (and the recording it needs) on or off between two ticks, so that
    // one started game can be measured both ways.
    void setVerification(bool on);

    const ReplayCounters& counters() const { return counters_; }
    HeadlessHost& host() { return *host_; }

private:
    bool dataFolderReadable() const;
    j2me::sys::Result<void> readSave();
    j2me::sys::Result<void> readScript();
    void closeCallsFile();
    void writeTraceLine(int32_t tick);
    void writeDump();
    void verifyTick(int32_t tick);
    void writeMidShots(int32_t tick);
    void writeShots(int32_t tick);
    void reportMissingShots();
    void describeTick(int32_t tick);
    int32_t screenState() const;
    std::string stateText() const;
    j2me::sys::Result<void> writeSave();
    std::optional<int> loadState();
    void saveStateAfter(int32_t tick);
    void checkStateAfter(int32_t tick);

    ReplayOptions options_;
    const j2me::GameBinding& game_;
    DigestFunction digest_;
    Console& console_;
    std::unique_ptr<HeadlessHost> host_;
    j2me::KeySchedule script_;
    std::FILE* traceFile_ = nullptr;
    std::FILE* callsFile_ = nullptr; // the method trace's stream while the chosen tick runs
    std::vector<uint32_t> tickPicture_;
    ReplayCounters counters_;
    int32_t firstTick_ = 0;
    bool stateSaved_ = false;
    bool stateCheckDue_ = false;
};

// The whole run; returns the exit code.
int runReplay(const ReplayOptions& options, const j2me::GameBinding& game, DigestFunction digest,
              Console& console);

// The program: the command line (after the program's name), then the run.
int replayMain(std::span<const std::string> arguments, const j2me::GameBinding& game, DigestFunction digest,
               Console& console);

} // namespace j2mehost
