#include "replay/Replay.h"

#include "replay/FontMetrics.h"
#include "replay/Ppm.h"
#include "runtime/bridge/Diagnostics.h"
#include "runtime/sys/FileOutput.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"

#include <algorithm>

namespace j2mehost {

namespace {

// Progress lines come every this many ticks, and after the last one.
constexpr int32_t describeEvery = 50;
// Mismatches beyond this many are counted but not reported.
constexpr int64_t reportedMismatches = 3;

HeadlessSettings headlessSettings(const ReplayOptions& options) {
    HeadlessSettings settings;
    settings.dataFolder = options.dataFolder;
    settings.quiet = options.quiet;
    settings.throwBudget = options.throwBudget;
    return settings;
}

// "out" and "a.ppm" give "out/a.ppm"; an empty folder gives the bare name, which must not become
// "/a.ppm".
std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

bool writeText(const std::string& path, const std::string& text) {
    return j2me::sys::writeWholeFile(
               path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        .ok();
}

// The box includes its right and bottom edges, and it means something only when pixels is above
// zero.
struct Difference {
    int64_t pixels = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Compares the in-between picture with the tick's own over the tick picture's size.
Difference comparePictures(const std::vector<uint32_t>& expected, const j2me::PictureView& actual) {
    Difference difference;
    const std::size_t count = std::min(expected.size(), static_cast<std::size_t>(actual.width) *
                                                            static_cast<std::size_t>(actual.height));
    for (std::size_t i = 0; i < count; ++i) {
        if (expected[i] == actual.pixels[i]) {
            continue;
        }
        const int32_t x = static_cast<int32_t>(i % static_cast<std::size_t>(actual.width));
        const int32_t y = static_cast<int32_t>(i / static_cast<std::size_t>(actual.width));
        if (difference.pixels == 0) {
            difference.left = difference.right = x;
            difference.top = difference.bottom = y;
        }
        difference.left = std::min(difference.left, x);
        difference.right = std::max(difference.right, x);
        difference.top = std::min(difference.top, y);
        difference.bottom = std::max(difference.bottom, y);
        ++difference.pixels;
    }
    return difference;
}

// A snapshot taken and put straight back: what a state file would give, without the file.
j2me::sys::Result<void> takeAndRestoreSnapshot() {
    TRY(const std::vector<uint8_t> snapshot, j2me::takeSnapshot(j2me::SnapshotUse::InProcess));
    return j2me::restoreSnapshot(snapshot);
}

} // namespace

// options_ is a copy that the run changes: written shots are erased from it and setVerification()
// rewrites its flag. The binding and the console are held by reference, so both must outlive the
// run.
ReplayRun::ReplayRun(const ReplayOptions& options, const j2me::GameBinding& game, DigestFunction digest,
                     Console& console)
    : options_(options), game_(game), digest_(digest), console_(console),
      host_(std::make_unique<HeadlessHost>(console, headlessSettings(options))) {}

// Covers a run dropped before finish(). After finish() traceFile_ is null, so the stream is not
// closed twice.
ReplayRun::~ReplayRun() {
    closeCallsFile();
    if (traceFile_ != nullptr) {
        std::fclose(traceFile_);
    }
}

std::optional<int> ReplayRun::start() {
    // Without its data the game dies at once; that is the caller's mistake, not the game's.
    if (!dataFolderReadable()) {
        console_.err("cannot read " + options_.dataFolder + "\n");
        return exitUsage;
    }
    if (!options_.saveInPath.empty() && !readSave()) {
        console_.err("cannot read " + options_.saveInPath + "\n");
        return exitUsage;
    }
    if (!options_.scriptPath.empty() && !readScript()) {
        console_.err("cannot read " + options_.scriptPath + "\n");
        return exitUsage;
    }
    // The seed goes no further: the game takes none.
    j2me::configurePort(options_.width, options_.interpolation, options_.optionsMenu);
    j2me::startGame(game_, host_->services());
    if (!options_.fontMetricsPath.empty()) {
        writeText(options_.fontMetricsPath, fontMetricsTable());
    }
    // Without verification nothing is left to say about a run of no ticks; with it, the summary
    // still reports that nothing was compared.
    if (!options_.loadStatePath.empty()) {
        if (std::optional<int> failed = loadState()) {
            return failed;
        }
    }
    if (options_.ticks == 0 && !options_.verify) {
        return exitSuccess;
    }
    if (!options_.tracePath.empty()) {
        traceFile_ = j2me::sys::openWriteStream(options_.tracePath);
    }
    return std::nullopt;
}

bool ReplayRun::dataFolderReadable() const {
    return j2me::sys::listRegularFiles(options_.dataFolder).ok();
}

j2me::sys::Result<void> ReplayRun::readSave() {
    TRY(std::vector<uint8_t> bytes, j2me::sys::readWholeFile(options_.saveInPath));
    host_->stores().memoryStores[saveStoreName] = std::move(bytes);
    return {};
}

j2me::sys::Result<void> ReplayRun::readScript() {
    TRY(const std::vector<uint8_t> bytes, j2me::sys::readWholeFile(options_.scriptPath));
    j2me::readKeyScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        j2me::ScriptLayout::OnePerLine, script_);
    return {};
}

// Ticks count from 0, so a request for 100 runs 0 to 99. The end of the game is found while a tick
// runs, so this must be asked again before the next one.
bool ReplayRun::wantsTick(int32_t tick) const {
    return tick < options_.ticks && !j2me::gameFinished();
}

void ReplayRun::runTick(int32_t tick) {
    if (tick == options_.callsTick && !options_.callsPath.empty()) {
        callsFile_ = j2me::sys::openWriteStream(options_.callsPath);
        j2me::traceMethodsTo(callsFile_);
    }
    j2me::deliverScriptedKeys(script_, tick);
    j2me::runTick();
    closeCallsFile();
    if (traceFile_ != nullptr) {
        writeTraceLine(tick);
    }
    if (tick == options_.dumpTick && !options_.dumpPath.empty()) {
        writeDump();
    }
    if (options_.verify) {
        verifyTick(tick);
    }
    writeMidShots(tick);
    writeShots(tick);
    if (options_.describe && (tick % describeEvery == 0 || tick == options_.ticks - 1)) {
        describeTick(tick);
    }
    if (!options_.saveStatePath.empty() && !stateSaved_ && tick >= options_.saveStateTick) {
        saveStateAfter(tick);
    }
    if (options_.checkStatesEvery > 0) {
        checkStateAfter(tick);
    }
}

std::optional<int> ReplayRun::loadState() {
    const std::string& path = options_.loadStatePath;
    const j2me::sys::Result<j2me::Sha256Digest> data = j2me::dataFolderName(options_.dataFolder);
    if (!data.ok()) {
        console_.err("cannot read " + options_.dataFolder + "\n");
        return exitUsage;
    }
    const j2me::sys::Result<j2me::SavedMoment> read = j2me::loadGameState(path, *data);
    if (!read.ok()) {
        console_.err("cannot load the state " + path + ": " + read.errorText() + "\n");
        return exitUsage;
    }
    // The replay's own settings stay in force over those the state was saved with.
    j2me::configurePort(options_.width, options_.interpolation, options_.optionsMenu);
    firstTick_ = static_cast<int32_t>(read->tick) + 1;
    return std::nullopt;
}

// The state goes out after the first tick from the requested one on where the game thread stands
// at the end of a pass of its main loop. Its time is left at 0, so that equal runs write equal files.
void ReplayRun::saveStateAfter(int32_t tick) {
    if (!j2me::checkSnapshotPossible().ok()) {
        return;
    }
    stateSaved_ = true;
    const j2me::sys::Result<j2me::Sha256Digest> data = j2me::dataFolderName(options_.dataFolder);
    if (!data.ok()) {
        console_.err("cannot write the state " + options_.saveStatePath + ": cannot read " +
                     options_.dataFolder + "\n");
        return;
    }
    if (const j2me::sys::Result<void> saved = j2me::saveGameState(options_.saveStatePath, *data, tick, 0);
        !saved.ok()) {
        console_.err("cannot write the state " + options_.saveStatePath + ": " + saved.errorText() + "\n");
        return;
    }
    if (tick != options_.saveStateTick) {
        console_.err("state saved after tick " + std::to_string(tick) + ", the first from " +
                     std::to_string(options_.saveStateTick) + " on where it could be taken\n");
    }
}

// Due every N ticks; a tick where the state cannot be taken passes the check on to the next.
void ReplayRun::checkStateAfter(int32_t tick) {
    if ((tick + 1) % options_.checkStatesEvery == 0) {
        stateCheckDue_ = true;
    }
    if (!stateCheckDue_ || !j2me::checkSnapshotPossible().ok()) {
        return;
    }
    stateCheckDue_ = false;
    ++counters_.statesChecked;
    if (const j2me::sys::Result<void> checked = takeAndRestoreSnapshot(); !checked.ok()) {
        ++counters_.statesFailed;
        console_.err("state check after tick " + std::to_string(tick) + " failed: " + checked.errorText() +
                     "\n");
    }
}

// The runtime lets go of the stream before it is closed, so it cannot write to a closed file. The
// null left behind makes repeated calls harmless.
void ReplayRun::closeCallsFile() {
    if (callsFile_ == nullptr) {
        return;
    }
    j2me::traceMethodsTo(nullptr);
    std::fclose(callsFile_);
    callsFile_ = nullptr;
}

// Switching off falls back to the interpolation option rather than to false, so a run that asked
// for recording itself keeps it. The width is passed unchanged, so the game is not told of a new
// one.
void ReplayRun::setVerification(bool on) {
    options_.verify = on;
    j2me::configurePort(options_.width, on || options_.interpolation, options_.optionsMenu);
}

// Writes the tick, the hash and the screen state, parted by blanks. With no digest function and no
// state function, tick 7 gives "7 0 -1".
void ReplayRun::writeTraceLine(int32_t tick) {
    const uint64_t hash = digest_ != nullptr ? digest_(nullptr) : 0;
    const std::string line =
        std::to_string(tick) + " " + std::to_string(hash) + " " + std::to_string(screenState()) + "\n";
    std::fwrite(line.data(), 1, line.size(), traceFile_);
}

// Passing a list makes the digest add its field lines; without a digest function the list stays
// empty and so does the file.
void ReplayRun::writeDump() {
    std::vector<std::string> lines;
    if (digest_ != nullptr) {
        digest_(&lines);
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\n";
    }
    writeText(options_.dumpPath, text);
}

void ReplayRun::verifyTick(int32_t tick) {
    const j2me::PictureView own = j2me::currentPicture();
    tickPicture_.assign(own.pixels, own.pixels + static_cast<std::size_t>(own.width) * own.height);
    for (double alpha : {0.25, 0.5, 0.75}) {
        if (j2me::drawInBetween(alpha)) {
            ++counters_.inBetweenPictures;
        }
    }
    if (!j2me::drawInBetween(1.0)) {
        return;
    }
    ++counters_.compared;
    const j2me::PictureView shown = j2me::currentPicture();
    Difference difference = comparePictures(tickPicture_, shown);
    if (difference.pixels == 0) {
        return;
    }
    ++counters_.mismatches;
    if (counters_.mismatches > reportedMismatches) {
        return;
    }
    console_.err("replay mismatch at tick " + std::to_string(tick) + "\n");
    console_.err("  " + std::to_string(difference.pixels) + " pixels differ in (" +
                 std::to_string(difference.left) + "," + std::to_string(difference.top) + ")-(" +
                 std::to_string(difference.right) + "," + std::to_string(difference.bottom) + ")\n");
    const std::string name = "replay-mismatch-" + std::to_string(tick) + ".ppm";
    // The mismatch is reported either way; its picture is a help for looking, when it can be written.
    (void)writePpm(inFolder(options_.mismatchFolder, name), shown.pixels, shown.width, shown.height);
}

// Shots leave their list once written; what is left at the end was not.
void ReplayRun::writeMidShots(int32_t tick) {
    auto [first, last] = options_.midShots.equal_range(tick);
    for (auto shot = first; shot != last;) {
        const bool drawn = j2me::drawInBetween(0.5);
        const j2me::PictureView picture = j2me::currentPicture();
        if (drawn && writePpm(shot->second, picture.pixels, picture.width, picture.height)) {
            shot = options_.midShots.erase(shot);
        } else {
            ++shot;
        }
    }
}

// A shot is the tick's own picture, even when an in-between picture was drawn after the tick.
void ReplayRun::writeShots(int32_t tick) {
    auto [first, last] = options_.shots.equal_range(tick);
    const j2me::PictureView screen = j2me::screenPicture();
    if (first == last || screen.pixels == nullptr) {
        return;
    }
    for (auto shot = first; shot != last;) {
        if (writePpm(shot->second, screen.pixels, screen.width, screen.height)) {
            shot = options_.shots.erase(shot);
        } else {
            ++shot;
        }
    }
}

// A picture asked for and not made is worth a line: its tick was never reached (the game ended
// first), there was no in-between picture to take, or the file could not be written.
void ReplayRun::reportMissingShots() {
    // A picture left over for tick 40 gives, for example, "not written: --shot 40 a.ppm".
    for (const auto& [option, shots] :
         {std::pair{"--shot", &options_.shots}, {"--mid-shot", &options_.midShots}}) {
        for (const auto& [tick, path] : *shots) {
            console_.err(std::string("not written: ") + option + " " + std::to_string(tick) + " " + path +
                         "\n");
        }
    }
}

void ReplayRun::describeTick(int32_t tick) {
    std::string line = std::to_string(tick) + " " + stateText();
    if (j2me::gameStarted() && game_.stalledBy != nullptr && !game_.stalledBy().empty()) {
        line += " stalled: " + game_.stalledBy();
    }
    console_.out(line + "\n");
}

// -1 means that there is no state to ask for: the game has not started or its binding has no such
// function.
int32_t ReplayRun::screenState() const {
    if (!j2me::gameStarted() || game_.screenState == nullptr) {
        return -1;
    }
    return game_.screenState();
}

std::string ReplayRun::stateText() const {
    if (!j2me::gameStarted()) {
        return "not started";
    }
    return "state=" + std::to_string(screenState()) + " clock=" + std::to_string(j2me::virtualClockMillis());
}

int ReplayRun::finish() {
    if (traceFile_ != nullptr) {
        std::fclose(traceFile_);
        traceFile_ = nullptr;
    }
    reportMissingShots();
    if (options_.verify) {
        console_.out("replay: " + std::to_string(counters_.compared - counters_.mismatches) +
                     " world ticks reproduced exactly at alpha 1, " + std::to_string(counters_.mismatches) +
                     " mismatches, " + std::to_string(counters_.inBetweenPictures) + " in-between frames\n");
    }
    // A game that died proves nothing about the ticks it did not run, whatever was compared.
    if (options_.checkStatesEvery > 0) {
        console_.out("states: " + std::to_string(counters_.statesChecked - counters_.statesFailed) +
                     " taken and restored, " + std::to_string(counters_.statesFailed) + " failed\n");
    }
    if (!host_->gameKilledBy().empty()) {
        return exitGameDied;
    }
    if (options_.verify && (counters_.mismatches > 0 || counters_.compared == 0)) {
        return exitVerificationFailed;
    }
    if (counters_.statesFailed > 0) {
        return exitVerificationFailed;
    }
    if (!options_.saveStatePath.empty() && !stateSaved_) {
        console_.err("not written: --save-state " + std::to_string(options_.saveStateTick) + " " +
                     options_.saveStatePath + " (no tick from it on could be saved)\n");
        return exitUsage;
    }
    if (!writeSave()) {
        console_.err("cannot write " + options_.saveOutPath + "\n");
        return exitUsage;
    }
    return exitSuccess;
}

// Only the save record's store leaves the run, and only when asked for.
j2me::sys::Result<void> ReplayRun::writeSave() {
    if (options_.saveOutPath.empty()) {
        return {};
    }
    const auto& stores = host_->stores().memoryStores;
    auto store = stores.find(saveStoreName);
    if (store == stores.end()) {
        return {};
    }
    return j2me::sys::writeWholeFile(options_.saveOutPath, store->second);
}

int runReplay(const ReplayOptions& options, const j2me::GameBinding& game, DigestFunction digest,
              Console& console) {
    ReplayRun run(options, game, digest, console);
    if (std::optional<int> early = run.start()) {
        return *early;
    }
    for (int32_t tick = run.firstTick(); run.wantsTick(tick); ++tick) {
        run.runTick(tick);
    }
    return run.finish();
}

int replayMain(std::span<const std::string> arguments, const j2me::GameBinding& game, DigestFunction digest,
               Console& console) {
    const j2me::sys::Result<ReplayCommand> parsed = parseCommandLine(arguments);
    if (!parsed) {
        console.err(parsed.errorText());
        return exitUsage;
    }
    if (parsed->helpRequested) {
        console.out(usageText());
        return exitSuccess;
    }
    return runReplay(parsed->options, game, digest, console);
}

} // namespace j2mehost
