#include "replay/HeadlessHost.h"

#include "replay/ThrowTrace.h"
#include "runtime/bridge/Bridge.h"

namespace j2mehost {

namespace {

// The runtime's log line for an exception that escaped the game thread's run(): the game is over.
constexpr std::string_view gameThreadEndedPrefix = "game thread ended: ";

} // namespace

HeadlessHost::HeadlessHost(Console& console, const HeadlessSettings& settings)
    : console_(console), quiet_(settings.quiet), dataFolder_(settings.dataFolder) {
    traceThrows(console, settings.throwBudget);
}

HeadlessHost::~HeadlessHost() {
    stopTracingThrows();
    j2me::releaseServices();
}

j2me::RuntimeServices HeadlessHost::services() {
    j2me::RuntimeServices services;
    services.log = this;
    services.sound = &sound_;
    services.storeFiles = &stores_;
    // No PC options, and an empty resource table: every lookup reads the data folder.
    services.resources.dataFolder = std::move(dataFolder_);
    return services;
}

void HeadlessHost::logLine(std::string_view text) {
    const bool gameDied = text.starts_with(gameThreadEndedPrefix);
    if (gameDied && gameKilledBy_.empty()) {
        gameKilledBy_ = text.substr(gameThreadEndedPrefix.size());
    }
    if (quiet_ && !gameDied) {
        return;
    }
    std::string line = "[game] ";
    line += text;
    line += "\n";
    console_.err(line);
}

} // namespace j2mehost
