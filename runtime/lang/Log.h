#pragma once
// The runtime log. Hosts supply the sink: the desktop program keeps the lines for its log file and
// the debugger output, the replay checker prints them. Without a sink, lines go to standard error.

#include <string_view>

namespace j2me {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void logLine(std::string_view text) = 0;
};

// The sink stays owned by the caller and must outlive its installation; null restores the default.
void setLogSink(LogSink* sink);
void logLine(std::string_view text);

} // namespace j2me
