#pragma once
// The runtime log as the desktop program keeps it: every line goes to the developer's trace
// channel at once, and the first 2000 are kept for the --log file written at exit.

#include "runtime/lang/Log.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

class Platform;

class HostLog final : public j2me::LogSink {
public:
    static constexpr std::size_t keptLineLimit = 2000;

    explicit HostLog(Platform& platform) : platform_(platform) {}

    void logLine(std::string_view text) override;
    // Lines handed over at shut-down (the music output's) are kept whatever the count.
    void appendWithoutLimit(const std::vector<std::string>& lines);
    const std::vector<std::string>& lines() const { return lines_; }
    // The uncaught exception (class and message) that ended the game thread, empty while the game
    // has not died of one. Noticed whatever the number of lines kept.
    const std::string& gameKilledBy() const { return gameKilledBy_; }
    // Every line followed by a line feed, replacing the file as a whole.
    bool writeTo(const std::string& path) const;

private:
    Platform& platform_;
    std::vector<std::string> lines_;
    std::string gameKilledBy_;
};

} // namespace j2mehost
