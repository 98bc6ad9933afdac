#pragma once
// The services the replay checker gives the game in place of the desktop host: resources from a
// data folder, record stores in memory, log lines on standard error, sound reduced to a playing
// flag, no PC options, and optionally a stack trace of the first exceptions thrown.
//
// One host per process at a time: it installs itself into the runtime's process-wide seams when
// made and restores their defaults when destroyed.

#include "replay/Console.h"
#include "runtime/lang/Log.h"
#include "runtime/media/SoundOutput.h"
#include "runtime/rms/StoreFiles.h"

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

    void logLine(std::string_view text) override;

    j2me::MemoryStoreFiles& stores() { return stores_; }
    j2me::PlayingFlagOutput& sound() { return sound_; }

private:
    Console& console_;
    bool quiet_;
    j2me::MemoryStoreFiles stores_;
    j2me::PlayingFlagOutput sound_;
};

// The save record's store, filled by --save-in and written by --save-out.
inline constexpr const char* saveStoreName = "1";

} // namespace j2mehost
