#include "host/HostLog.h"

#include "host/Platform.h"
#include "runtime/sys/AtomicFile.h"

namespace j2mehost {

void HostLog::logLine(std::string_view text) {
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
    return j2me::sys::writeFileAtomic(path, std::string_view(text));
}

} // namespace j2mehost
