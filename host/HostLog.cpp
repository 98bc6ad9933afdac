#include "host/HostLog.h"

#include "host/Platform.h"
#include "runtime/sys/AtomicFile.h"

namespace j2mehost {

namespace {

// The runtime's log line for an exception that escaped the game thread's run(): the game is over.
constexpr std::string_view gameThreadEndedPrefix = "game thread ended: ";

} // namespace

void HostLog::logLine(std::string_view text) {
    if (text.starts_with(gameThreadEndedPrefix) && gameKilledBy_.empty()) {
        gameKilledBy_ = text.substr(gameThreadEndedPrefix.size());
    }
    if (lines_.size() < keptLineLimit) {
        lines_.emplace_back(text);
    }
    std::string traced = "[j2me] ";
    traced += text;
    traced += '\n';
    platform_.debugOutput(traced);
}

void HostLog::appendWithoutLimit(const std::vector<std::string>& lines) {
    lines_.insert(lines_.end(), lines.begin(), lines.end());
}

bool HostLog::writeTo(const std::string& path) const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // A log sent to a device or a pipe (/dev/null, a terminal, a FIFO a reader waits on) is a stream
    // for the lines; only a plain file is replaced whole.
    if (j2me::sys::isSpecialFile(path)) {
        return j2me::sys::writeToSpecialFile(path, bytes).ok();
    }
    return j2me::sys::writeFileAtomic(path, bytes).ok();
}

} // namespace j2mehost
