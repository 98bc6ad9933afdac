#pragma once
// The services the replay checker gives the game in place of the desktop host: resources from a
// data folder, record stores in memory, log lines on standard error, sound reduced to a playing
// flag, no PC options, and optionally a stack trace of the first exceptions thrown.
//
// One host per process at a time: the game receives its services when it starts, and the runtime's
// defaults return when the host is destroyed.

#include "replay/Console.h"
#include "runtime/bridge/Services.h"

#include <cstdint>
#include <string>

namespace j2mehost {

struct HeadlessSettings {
    std::string dataFolder = "vp/extracted"; // relative to the working directory unless absolute
    bool quiet = false;                      // no "[game]" lines
    int32_t throwBudget = 0;                 // exceptions still to trace
};

class HeadlessHost final : public j2me::LogSink {
public:
    HeadlessHost(Console& console, const HeadlessSettings& settings);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Prints the line unless quiet; the line that tells of the game thread's death is printed
    // even then, since it decides the run's outcome.
    void logLine(std::string_view text) override;
    // The uncaught exception that ended the game thread (its class and message), empty while the
    // game has not died of one.
    const std::string& gameKilledBy() const { return gameKilledBy_; }
    // The services to start the game with; the data folder moves into them.
    j2me::RuntimeServices services();

    j2me::MemoryStoreFiles& stores() { return stores_; }
    j2me::PlayingFlagOutput& sound() { return sound_; }

private:
    Console& console_;
    bool quiet_;
    std::string dataFolder_;
    std::string gameKilledBy_;
    j2me::MemoryStoreFiles stores_;
    j2me::PlayingFlagOutput sound_;
};

// The save record's store, filled by --save-in and written by --save-out.
inline constexpr const char* saveStoreName = "1";

} // namespace j2mehost
