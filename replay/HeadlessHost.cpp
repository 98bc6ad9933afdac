#include "replay/HeadlessHost.h"

#include "replay/ThrowTrace.h"
#include "runtime/bridge/PortOptions.h"
#include "runtime/io/Resources.h"

namespace j2mehost {

HeadlessHost::HeadlessHost(Console& console, const HeadlessSettings& settings)
    : console_(console), quiet_(settings.quiet) {
    // An empty resource table makes every lookup read the data folder.
    j2me::resourceTable().clear();
    j2me::dataDir() = settings.dataFolder;
    j2me::setStoreFiles(&stores_);
    j2me::setSoundOutput(&sound_);
    j2me::setPortOptions(nullptr);
    j2me::setLogSink(this);
    traceThrows(console, settings.throwBudget);
}

HeadlessHost::~HeadlessHost() {
    stopTracingThrows();
    j2me::setLogSink(nullptr);
    j2me::setSoundOutput(nullptr);
    j2me::setStoreFiles(nullptr);
}

void HeadlessHost::logLine(std::string_view text) {
    if (quiet_) {
        return;
    }
    std::string line = "[game] ";
    line += text;
    line += "\n";
    console_.err(line);
}

} // namespace j2mehost
