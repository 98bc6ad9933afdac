// The game as a libretro core: the frontend calls retro_run once a frame and the core runs the
// world ticks due in it, shows the picture (the tick's own, or an in-between one when the frame
// rate is above the tick rate), and hands over the frame's samples. Input comes from the RetroPad
// and the keyboard through the desktop program's bindings; settings are core options; the game's
// save record lives in the frontend's save folder; states are the runtime's snapshots with the
// core's own frame phase, input and sound position beside them.

#include "host/libretro/CoreAudio.h"
#include "host/libretro/CoreStores.h"
#include "host/libretro/LibretroApi.h"
#include "host/libretro/StateBytes.h"

#include "host/GameData.h"
#include "host/GameLink.h"
#include "host/Host.h"
#include "host/KeyNames.h"
#include "host/NullServices.h"
#include "host/PlayerInput.h"
#include "host/Settings.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace j2mehost {

namespace {

constexpr int32_t tickRate = 50;
constexpr int32_t screenHeight = 480;
constexpr int32_t widestWidth = 1120;
// Without a choice the width suits the 16:9 screens most frontends run on.
constexpr int32_t autoWidthValue = 854;
constexpr const char* saveSubfolder = "veyraplus";

constexpr const char* widthOption = "veyraplus_width";
constexpr const char* frameRateOption = "veyraplus_frame_rate";
constexpr const char* volumeOption = "veyraplus_volume";

struct Frontend {
    retro_environment_t environment = nullptr;
    retro_video_refresh_t video = nullptr;
    retro_audio_sample_batch_t audioBatch = nullptr;
    retro_input_poll_t inputPoll = nullptr;
    retro_input_state_t inputState = nullptr;
    retro_log_printf_t log = nullptr;
};

Frontend frontend;

bool environment(unsigned command, void* data) {
    return frontend.environment != nullptr && frontend.environment(command, data);
}

void logLine(retro_log_level level, const std::string& text) {
    if (frontend.log != nullptr) {
        frontend.log(level, "[veyraplus] %s\n", text.c_str());
    } else if (level >= RETRO_LOG_WARN) {
        std::fprintf(stderr, "[veyraplus] %s\n", text.c_str());
    }
}

// A message on the frontend's screen (and in its log).
void showMessage(const std::string& text, retro_log_level level) {
    logLine(level, text);
    unsigned version = 0;
    if (environment(RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION, &version) && version >= 1) {
        retro_message_ext message{
            text.c_str(), 6000, 3, level, RETRO_MESSAGE_TARGET_OSD, RETRO_MESSAGE_TYPE_NOTIFICATION, -1};
        environment(RETRO_ENVIRONMENT_SET_MESSAGE_EXT, &message);
        return;
    }
    retro_message message{text.c_str(), 360};
    environment(RETRO_ENVIRONMENT_SET_MESSAGE, &message);
}

std::string optionValue(const char* key) {
    retro_variable variable{key, nullptr};
    if (!environment(RETRO_ENVIRONMENT_GET_VARIABLE, &variable) || variable.value == nullptr) {
        return {};
    }
    return variable.value;
}

struct CoreOptions {
    int32_t width = autoWidthValue;
    int32_t frameRate = tickRate;
    int32_t volume = 80;
};

int32_t numberOr(const std::string& text, int32_t fallback, std::initializer_list<int32_t> allowed) {
    for (int32_t value : allowed) {
        if (text == std::to_string(value)) {
            return value;
        }
    }
    return fallback;
}

CoreOptions readOptions() {
    CoreOptions options;
    options.width = numberOr(optionValue(widthOption), autoWidthValue, {800, 854, 1120});
    options.frameRate = numberOr(optionValue(frameRateOption), tickRate, {50, 60, 100, 120, 144});
    options.volume = numberOr(optionValue(volumeOption), 80, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    return options;
}

bool isFolderPath(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool makeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 || isFolderPath(path);
}

// The platform as far as game data and input use it: files, and a clock that never runs (the pad
// is never lost, so nothing waits on it).
class CorePlatform final : public Platform {
public:
    double now() override { return 0; }
    void sleepMillis(int32_t) override {}
    void spinPause() override {}
    void holdFineTimer(bool) override {}
    int32_t displayRefreshRate() override { return 0; }
    std::string programFolder() override { return "."; }
    std::string makeDefaultSaveFolder() override { return saveFolder; }
    std::string_view settingsHomeHint() override { return {}; }
    std::string absolutePath(const std::string& path) override { return path; }
    bool createFolder(const std::string& path) override { return ::mkdir(path.c_str(), 0755) == 0; }
    bool fileExists(const std::string& path) override { return j2me::sys::isRegularFile(path); }
    bool isFolder(const std::string& path) override { return isFolderPath(path); }
    std::vector<std::string> listJarFiles(const std::string&) override { return {}; }
    void debugOutput(std::string_view text) override { logLine(RETRO_LOG_DEBUG, std::string(text)); }
    void standardOutput(std::string_view text) override { logLine(RETRO_LOG_INFO, std::string(text)); }
    void standardError(std::string_view text) override { logLine(RETRO_LOG_WARN, std::string(text)); }

    std::string saveFolder;
};

// The desktop's questions become the frontend's messages: a JAR of another build is played after
// the message that names it, as a player who agrees to the desktop's question would.
class CoreDialogs final : public Dialogs {
public:
    MessageAnswer showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override {
        std::string line(text);
        if (buttons == MessageButtons::YesNo) {
            // The question's last line asks; the core's answer is yes.
            line = line.substr(0, line.find_last_of('\n') == std::string::npos ? line.size()
                                                                               : line.find_last_of('\n'));
            line += "\nPlaying it.";
        }
        std::replace(line.begin(), line.end(), '\n', ' ');
        j2mehost::showMessage(line, icon == MessageIcon::Error ? RETRO_LOG_ERROR : RETRO_LOG_WARN);
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    std::optional<std::string> chooseFile(const OpenFileRequest&) override { return std::nullopt; }
};

// The RetroPad read as the pad the desktop's bindings are written for: its face buttons by name
// (A confirms, B goes back, X attacks, Y is veyralust), Start pauses, Select is the left soft key.
class RetroPad final : public Gamepad {
public:
    bool open() override { return true; }
    bool read(PadState& state) override {
        auto down = [](unsigned id) {
            return frontend.inputState(0, RETRO_DEVICE_JOYPAD, 0, id) != 0;
        };
        struct Button {
            unsigned id;
            uint16_t bit;
        };
        static constexpr Button buttons[] = {{RETRO_DEVICE_ID_JOYPAD_UP, padBits::dpadUp},
                                             {RETRO_DEVICE_ID_JOYPAD_DOWN, padBits::dpadDown},
                                             {RETRO_DEVICE_ID_JOYPAD_LEFT, padBits::dpadLeft},
                                             {RETRO_DEVICE_ID_JOYPAD_RIGHT, padBits::dpadRight},
                                             {RETRO_DEVICE_ID_JOYPAD_START, 0x10},
                                             {RETRO_DEVICE_ID_JOYPAD_SELECT, 0x20},
                                             {RETRO_DEVICE_ID_JOYPAD_L3, 0x40},
                                             {RETRO_DEVICE_ID_JOYPAD_R3, 0x80},
                                             {RETRO_DEVICE_ID_JOYPAD_L, 0x100},
                                             {RETRO_DEVICE_ID_JOYPAD_R, 0x200},
                                             {RETRO_DEVICE_ID_JOYPAD_A, 0x1000},
                                             {RETRO_DEVICE_ID_JOYPAD_B, 0x2000},
                                             {RETRO_DEVICE_ID_JOYPAD_X, 0x4000},
                                             {RETRO_DEVICE_ID_JOYPAD_Y, 0x8000}};
        state = PadState{};
        if (frontend.inputState == nullptr) {
            return true;
        }
        for (const Button& button : buttons) {
            if (down(button.id)) {
                state.buttons |= button.bit;
            }
        }
        state.leftTrigger = down(RETRO_DEVICE_ID_JOYPAD_L2) ? 255 : 0;
        state.rightTrigger = down(RETRO_DEVICE_ID_JOYPAD_R2) ? 255 : 0;
        return true;
    }
};

// The frontend's key codes as the Windows virtual keys the bindings name; 0 for keys the game
// has no use for (the function keys stay the frontend's).
int32_t virtualKeyOf(unsigned key) {
    if (key >= 'a' && key <= 'z') {
        return static_cast<int32_t>(key - 'a' + 'A');
    }
    if ((key >= '0' && key <= '9') || key == retrok::space || key == retrok::enter || key == retrok::escape ||
        key == retrok::backspace || key == retrok::tab) {
        return static_cast<int32_t>(key);
    }
    if (key >= retrok::keypad0 && key <= retrok::keypad0 + 9) {
        return vk::numpad0 + static_cast<int32_t>(key - retrok::keypad0);
    }
    switch (key) {
    case retrok::keypadMultiply:
        return vk::multiply;
    case retrok::keypadDivide:
        return vk::divide;
    case retrok::keypadEnter:
        return vk::enter;
    case retrok::up:
        return vk::up;
    case retrok::down:
        return vk::down;
    case retrok::left:
        return vk::left;
    case retrok::right:
        return vk::right;
    case retrok::leftShift:
    case retrok::rightShift:
        return vk::shift;
    case retrok::leftControl:
    case retrok::rightControl:
        return vk::control;
    case retrok::leftAlt:
    case retrok::rightAlt:
        return vk::alt;
    default:
        return 0;
    }
}

// The runtime's log lines go to the frontend's log.
class CoreLog final : public j2me::LogSink {
public:
    void logLine(std::string_view text) override {
        j2mehost::logLine(RETRO_LOG_INFO, "[game] " + std::string(text));
    }
};

constexpr uint32_t stateMagic = 0x524C5056; // "VPLR"
constexpr uint32_t stateVersion = 2;
// Magic, version, flags, length of what follows the header up to the checksum, the game's load.
constexpr std::size_t stateHeaderSize = 24;
constexpr std::size_t stateLengthAt = 12;
// The state was made for run-ahead in this very instance and never leaves it: no checksum, and
// its snapshot names the decoded images of this load of the game instead of copying them.
constexpr uint32_t stateForThisLoad = 1;

// Numbers every load of a game in this process, so that a state naming one load's images is
// refused after the game is loaded again. It starts at random so that a core unloaded and opened
// again in the same process does not count the same loads again.
uint64_t nextGameLoad() {
    static uint64_t loads = [] {
        std::random_device seed;
        return (uint64_t{seed()} << 32) ^ seed();
    }();
    return ++loads;
}

retro_savestate_context savestateContext() {
    int context = RETRO_SAVESTATE_CONTEXT_NORMAL;
    if (!environment(RETRO_ENVIRONMENT_GET_SAVESTATE_CONTEXT, &context)) {
        return RETRO_SAVESTATE_CONTEXT_NORMAL;
    }
    return static_cast<retro_savestate_context>(context);
}

// A checksum of the state, against damage on the way rather than against design: a word at a time,
// so that a frame's run-ahead pays well under a millisecond for a few megabytes.
// Four lanes keep the multiplications from waiting on each other.
uint64_t stateChecksum(std::span<const uint8_t> bytes) {
    constexpr uint64_t prime = 0xBF58476D1CE4E5B9ull;
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ bytes.size(), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                         0x27D4EB2F165667C5ull};
    std::size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i + lane * 8, sizeof word);
            lanes[lane] = std::rotl(lanes[lane] ^ word, 29) * prime;
        }
    }
    uint64_t hash = lanes[0] ^ std::rotl(lanes[1], 17) ^ std::rotl(lanes[2], 34) ^ std::rotl(lanes[3], 51);
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    }
    return hash ^ (hash >> 31);
}
// Maps and lists of held inputs hold a handful of entries; more is a damaged state.
constexpr uint64_t maxHeldEntries = 64;
constexpr std::size_t minStateSize = std::size_t{24} << 20;
constexpr std::size_t stateSizeHeadroom = 4;

class Core {
public:
    Core()
        : host_(platform_, dialogs_),
          input_(platform_, host_.settings, host_.capture, overlay_, pad_, keys_) {
        applyDefaultBindings(host_.settings);
    }
    ~Core() { unload(); }
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    bool load(const retro_game_info* game);
    void unload();
    void reset();
    void run();
    std::size_t stateSize();
    bool save(std::span<uint8_t> out);
    bool restore(std::span<const uint8_t> bytes);
    void keyEvent(bool down, unsigned keycode);
    retro_system_av_info avInfo() const;

private:
    bool findGameData(const char* path);
    void startTheGame();
    void applyOptions(bool atStart);
    void runDueTicks();
    void present();
    void playSamples();
    void applyQueuedKeys();
    void writeInput(std::vector<uint8_t>& out) const;
    bool readInput(StateReader& reader);

    CorePlatform platform_;
    CoreDialogs dialogs_;
    Host host_;
    NullOverlay overlay_;
    RetroPad pad_;
    BridgePhoneKeys keys_;
    PlayerInput input_;
    CoreLog log_;
    std::unique_ptr<CoreAudio> audio_;
    std::unique_ptr<CoreStores> stores_;
    j2me::GameResources resources_;
    CoreOptions options_;
    bool loaded_ = false;
    bool finishReported_ = false;
    // Frames since the frame rate was last set, within one second: the ticks and samples due in a
    // frame follow from it exactly.
    int64_t phase_ = 0;
    int32_t shownWidth_ = 0;
    std::vector<uint32_t> blank_;
    std::vector<int16_t> samples_;
    std::size_t stateSize_ = 0;
    std::size_t lastStateEnd_ = 0;
    uint64_t gameLoad_ = 0;
    std::mutex keysMutex_;
    std::vector<std::pair<bool, int32_t>> queuedKeys_;
};

bool Core::findGameData(const char* path) {
    if (path == nullptr || *path == '\0') {
        showMessage("Veyra+ needs the game's JAR or its data folder.", RETRO_LOG_ERROR);
        return false;
    }
    const std::string file(path);
    host_.gameResources = {};
    if (isFolderPath(file)) {
        if (!hasLayout(platform_, file)) {
            showMessage("No game data in: " + file, RETRO_LOG_ERROR);
            return false;
        }
        host_.gameResources.dataFolder = file;
        return true;
    }
    const j2me::sys::Result<void> imported = importJar(host_, file, Interactive::Yes);
    if (!imported.ok()) {
        std::string line = imported.errorText();
        std::replace(line.begin(), line.end(), '\n', ' ');
        showMessage(line, RETRO_LOG_ERROR);
        return false;
    }
    return true;
}

void Core::startTheGame() {
    j2me::configurePort(options_.width, options_.frameRate != tickRate, false);
    j2me::RuntimeServices services;
    services.log = &log_;
    services.sound = audio_.get();
    services.resources = resources_;
    services.saveFolder = host_.saveDir;
    stores_ = std::make_unique<CoreStores>();
    services.storeFiles = stores_.get();
    j2me::startGame(translatedGame(), std::move(services));
    phase_ = 0;
    finishReported_ = false;
}

bool Core::load(const retro_game_info* game) {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        logLine(RETRO_LOG_ERROR, "the frontend cannot show XRGB8888 pictures");
        return false;
    }
    const char* saveDirectory = nullptr;
    std::string saveFolder = ".";
    if (environment(RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY, &saveDirectory) && saveDirectory != nullptr &&
        *saveDirectory != '\0') {
        saveFolder = saveDirectory;
    }
    saveFolder += "/";
    saveFolder += saveSubfolder;
    makeFolder(saveFolder);
    host_.saveDir = saveFolder;
    platform_.saveFolder = saveFolder;
    if (!findGameData(game != nullptr ? game->path : nullptr)) {
        return false;
    }
    resources_ = std::move(host_.gameResources);
    options_ = readOptions();
    audio_ = std::make_unique<CoreAudio>(coreSoundFont(saveFolder));
    audio_->setVolume(options_.volume);
    if (!audio_->hasSynthesiser()) {
        logLine(RETRO_LOG_WARN, "no SoundFont could be loaded: the music is silent");
    }
    input_.openGamepad();
    startTheGame();
    loaded_ = true;
    gameLoad_ = nextGameLoad();
    stateSize_ = 0;
    return true;
}

void Core::unload() {
    if (!loaded_) {
        return;
    }
    input_.releaseAllKeys();
    j2me::stopGame();
    j2me::releaseServices();
    stores_.reset();
    audio_.reset();
    loaded_ = false;
}

void Core::reset() {
    if (!loaded_) {
        return;
    }
    input_.releaseAllKeys();
    j2me::stopGame();
    audio_->stopMusic();
    startTheGame();
}

retro_system_av_info Core::avInfo() const {
    retro_system_av_info info{};
    const int32_t width = shownWidth_ != 0 ? shownWidth_ : options_.width;
    info.geometry.base_width = static_cast<unsigned>(width);
    info.geometry.base_height = screenHeight;
    info.geometry.max_width = widestWidth;
    info.geometry.max_height = screenHeight;
    info.geometry.aspect_ratio = static_cast<float>(width) / static_cast<float>(screenHeight);
    info.timing.fps = options_.frameRate;
    info.timing.sample_rate = coreSampleRate;
    return info;
}

void Core::applyOptions(bool atStart) {
    bool updated = false;
    if (!atStart && (!environment(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) || !updated)) {
        return;
    }
    const CoreOptions chosen = readOptions();
    audio_->setVolume(chosen.volume);
    const bool rateChanged = chosen.frameRate != options_.frameRate;
    const bool widthChanged = chosen.width != options_.width;
    options_ = chosen;
    if (rateChanged || widthChanged) {
        j2me::configurePort(options_.width, options_.frameRate != tickRate, false);
    }
    if (rateChanged) {
        phase_ = 0;
        retro_system_av_info info = avInfo();
        environment(RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO, &info);
    }
}

void Core::keyEvent(bool down, unsigned keycode) {
    const int32_t key = virtualKeyOf(keycode);
    if (key == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(keysMutex_);
    queuedKeys_.emplace_back(down, key);
}

// Keyboard events may arrive from the frontend's own thread; they reach the game at the start of
// the next frame, in their order.
void Core::applyQueuedKeys() {
    std::vector<std::pair<bool, int32_t>> keys;
    {
        std::lock_guard<std::mutex> lock(keysMutex_);
        keys.swap(queuedKeys_);
    }
    for (const auto& [down, key] : keys) {
        if (down) {
            input_.onKeyDown(key);
        } else {
            input_.onKeyUp(key);
        }
    }
}

void Core::runDueTicks() {
    const int64_t rate = options_.frameRate;
    const int64_t due = (phase_ + 1) * tickRate / rate - phase_ * tickRate / rate;
    for (int64_t i = 0; i < due && !j2me::gameFinished(); ++i) {
        j2me::runTick();
    }
    const int64_t remainder = (phase_ + 1) * tickRate % rate;
    if (rate != tickRate && remainder != 0) {
        j2me::drawInBetween(static_cast<double>(remainder) / static_cast<double>(rate));
    }
}

void Core::present() {
    j2me::PictureView picture = j2me::currentPicture();
    if (picture.pixels == nullptr) {
        const int32_t width = options_.width;
        blank_.assign(static_cast<std::size_t>(width) * screenHeight, 0);
        picture = {blank_.data(), width, screenHeight};
    }
    if (picture.width != shownWidth_) {
        shownWidth_ = picture.width;
        retro_system_av_info info = avInfo();
        environment(RETRO_ENVIRONMENT_SET_GEOMETRY, &info.geometry);
    }
    if (frontend.video != nullptr) {
        frontend.video(picture.pixels, static_cast<unsigned>(picture.width),
                       static_cast<unsigned>(picture.height),
                       static_cast<std::size_t>(picture.width) * sizeof(uint32_t));
    }
}

void Core::playSamples() {
    const int64_t rate = options_.frameRate;
    const auto frames =
        static_cast<std::size_t>((phase_ + 1) * coreSampleRate / rate - phase_ * coreSampleRate / rate);
    samples_.resize(frames * 2);
    audio_->render(samples_.data(), frames);
    std::size_t sent = 0;
    while (frontend.audioBatch != nullptr && sent < frames) {
        const std::size_t taken = frontend.audioBatch(samples_.data() + sent * 2, frames - sent);
        if (taken == 0) {
            break;
        }
        sent += taken;
    }
}

void Core::run() {
    if (!loaded_) {
        return;
    }
    applyOptions(false);
    if (frontend.inputPoll != nullptr) {
        frontend.inputPoll();
    }
    applyQueuedKeys();
    input_.pollGamepad();
    runDueTicks();
    present();
    playSamples();
    phase_ = (phase_ + 1) % options_.frameRate;
    if (j2me::gameFinished() && !finishReported_) {
        finishReported_ = true;
        showMessage("The game has ended.", RETRO_LOG_INFO);
    }
}

void Core::writeInput(std::vector<uint8_t>& out) const {
    auto putMap = [&](const std::map<int32_t, int32_t>& map) {
        putNumber(out, map.size(), 4);
        for (const auto& [key, value] : map) {
            putNumber(out, static_cast<uint32_t>(key), 4);
            putNumber(out, static_cast<uint32_t>(value), 4);
        }
    };
    putMap(input_.heldKeys);
    putMap(input_.heldPad);
    putMap(input_.codeCounts);
    putNumber(out, input_.pressOrder.size(), 4);
    for (int32_t code : input_.pressOrder) {
        putNumber(out, static_cast<uint32_t>(code), 4);
    }
    putNumber(out, input_.padButtonsBefore, 4);
}

bool Core::readInput(StateReader& reader) {
    std::map<int32_t, int32_t> heldKeys, heldPad, codeCounts;
    auto getMap = [&](std::map<int32_t, int32_t>& map) {
        const uint64_t count = reader.number(4);
        if (count > maxHeldEntries) {
            return false;
        }
        for (uint64_t i = 0; i < count && reader.ok(); ++i) {
            const auto key = static_cast<int32_t>(reader.number(4));
            map[key] = static_cast<int32_t>(reader.number(4));
        }
        return reader.ok();
    };
    if (!getMap(heldKeys) || !getMap(heldPad) || !getMap(codeCounts)) {
        return false;
    }
    const uint64_t count = reader.number(4);
    if (count > maxHeldEntries) {
        return false;
    }
    std::vector<int32_t> pressOrder;
    for (uint64_t i = 0; i < count && reader.ok(); ++i) {
        pressOrder.push_back(static_cast<int32_t>(reader.number(4)));
    }
    const auto padButtonsBefore = static_cast<uint32_t>(reader.number(4));
    if (!reader.ok()) {
        return false;
    }
    input_.heldKeys = std::move(heldKeys);
    input_.heldPad = std::move(heldPad);
    input_.codeCounts = std::move(codeCounts);
    input_.pressOrder = std::move(pressOrder);
    input_.padButtonsBefore = padButtonsBefore;
    return true;
}

// The first answer bounds every state of the run: the frontend sizes its buffers by it once. A
// state is the snapshot with the core's few hundred bytes; the snapshot of the busiest moment of
// the game stays far below this. A file's snapshot is the larger kind (run-ahead's names the
// images instead of copying them), so the bound taken from it holds both.
std::size_t Core::stateSize() {
    if (stateSize_ == 0) {
        const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot();
        const std::size_t snapshotSize = snapshot.ok() ? snapshot->size() : 0;
        stateSize_ = std::max(minStateSize, snapshotSize * stateSizeHeadroom);
    }
    return stateSize_;
}

bool Core::save(std::span<uint8_t> out) {
    if (!loaded_) {
        return false;
    }
    // Run-ahead in the same instance saves and loads every frame, and its states stay in memory:
    // they go without the checksum and name the images of this load. Every other state may travel
    // (files, netplay, a second instance), carries everything and a checksum.
    const bool forThisLoad = savestateContext() == RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
    std::vector<uint8_t> head;
    putNumber(head, stateMagic, 4);
    putNumber(head, stateVersion, 4);
    putNumber(head, forThisLoad ? stateForThisLoad : 0, 4);
    putNumber(head, 0, 4); // the length, once known
    // A travelling state belongs to no load; leaving it zero keeps equal moments byte for byte equal.
    putNumber(head, forThisLoad ? gameLoad_ : 0, 8);
    putNumber(head, static_cast<uint32_t>(options_.frameRate), 4);
    putNumber(head, static_cast<uint64_t>(phase_), 4);
    writeInput(head);
    audio_->writeState(head);
    // A frame that run-ahead plays again finds the save folder as the first playing did.
    if (forThisLoad) {
        std::vector<uint8_t> stores;
        stores_->writeState(stores);
        putNumber(head, stores.size(), 4);
        head.insert(head.end(), stores.begin(), stores.end());
    }
    // The core's part is small; the snapshot is written straight into the frontend's buffer after
    // it and its length, with room left for the checksum.
    const std::size_t snapshotAt = head.size() + 4;
    if (out.size() < snapshotAt + 8) {
        logLine(RETRO_LOG_WARN, "the state does not fit the frontend's buffer");
        return false;
    }
    const j2me::sys::Result<std::size_t> written =
        j2me::takeSnapshotInto(out.subspan(snapshotAt, out.size() - snapshotAt - 8),
                               forThisLoad ? j2me::SnapshotUse::InProcess : j2me::SnapshotUse::File);
    if (!written.ok()) {
        // A snapshot that failed half-way may have left bytes anywhere in the buffer.
        lastStateEnd_ = out.size();
        logLine(RETRO_LOG_WARN, "no state now: " + written.errorText());
        return false;
    }
    putNumber(head, *written, 4);
    const std::size_t length = snapshotAt - stateHeaderSize + *written;
    const std::size_t total = stateHeaderSize + length + 8;
    for (int i = 0; i < 4; ++i) {
        head[stateLengthAt + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    }
    std::copy(head.begin(), head.end(), out.begin());
    std::vector<uint8_t> checksum;
    putNumber(checksum, forThisLoad ? 0 : stateChecksum(out.first(total - 8)), 8);
    std::copy(checksum.begin(), checksum.end(), out.begin() + static_cast<std::ptrdiff_t>(total - 8));
    // Past the state the buffer reads as zeros, as after a fresh one; only what an earlier, longer
    // state left there needs clearing.
    const std::size_t cleared = std::min(out.size(), std::max(total, lastStateEnd_));
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(total),
              out.begin() + static_cast<std::ptrdiff_t>(cleared), uint8_t{0});
    lastStateEnd_ = total;
    return true;
}

bool Core::restore(std::span<const uint8_t> bytes) {
    if (!loaded_) {
        return false;
    }
    StateReader header(bytes);
    if (header.number(4) != stateMagic || header.number(4) != stateVersion) {
        showMessage("This is no Veyra+ state of this version.", RETRO_LOG_ERROR);
        return false;
    }
    const uint64_t flags = header.number(4);
    const uint64_t length = header.number(4);
    const uint64_t load = header.number(8);
    const std::span<const uint8_t> body = header.take(static_cast<std::size_t>(length));
    const uint64_t checksum = header.number(8);
    if (!header.ok() || (flags & ~uint64_t{stateForThisLoad}) != 0) {
        showMessage("The state is damaged.", RETRO_LOG_ERROR);
        return false;
    }
    // A state without a checksum is taken only where it was made for: run-ahead in this instance,
    // while the game it names the images of is still loaded.
    if (flags == stateForThisLoad) {
        if (savestateContext() != RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE || load != gameLoad_) {
            showMessage("This state belongs to run-ahead of one load of the game and is not taken here.",
                        RETRO_LOG_ERROR);
            return false;
        }
    } else if (checksum != stateChecksum(bytes.first(stateHeaderSize + body.size()))) {
        showMessage("The state is damaged.", RETRO_LOG_ERROR);
        return false;
    }
    StateReader reader(body);
    const auto rate = static_cast<int32_t>(reader.number(4));
    const auto phase = static_cast<int64_t>(reader.number(4));
    const std::vector<uint8_t> inputBefore = [&] {
        std::vector<uint8_t> kept;
        writeInput(kept);
        return kept;
    }();
    if (!readInput(reader)) {
        showMessage("The state is damaged.", RETRO_LOG_ERROR);
        return false;
    }
    std::span<const uint8_t> sound = reader.take(CoreAudio::stateSize);
    std::optional<CoreStores::Contents> stores;
    if (flags == stateForThisLoad) {
        stores = CoreStores::readState(reader.take(static_cast<std::size_t>(reader.number(4))));
    }
    const uint64_t snapshotLength = reader.number(4);
    std::span<const uint8_t> snapshot = reader.take(static_cast<std::size_t>(snapshotLength));
    std::string error;
    if (!reader.ok()) {
        error = "the state is cut short";
    } else if (flags == stateForThisLoad && !stores) {
        error = "its save record is damaged";
    }
    if (error.empty()) {
        // The runtime hands the sound that played back to the output; the position comes from
        // the state, so nothing starts again.
        audio_->holdPlayback(true);
        const j2me::sys::Result<void> restored = j2me::restoreSnapshot(snapshot);
        if (!restored.ok()) {
            error = restored.errorText();
        }
        audio_->holdPlayback(false);
    }
    if (!error.empty()) {
        StateReader kept(inputBefore);
        readInput(kept);
        showMessage("The state could not be loaded: " + error, RETRO_LOG_ERROR);
        return false;
    }
    audio_->readState(sound.first<CoreAudio::stateSize>());
    if (stores) {
        stores_->restore(*stores);
    }
    phase_ = rate == options_.frameRate && phase >= 0 && phase < rate ? phase : 0;
    finishReported_ = false;
    return true;
}

std::unique_ptr<Core> core;

void keyboardEvent(bool down, unsigned keycode, uint32_t, uint16_t) {
    if (core) {
        core->keyEvent(down, keycode);
    }
}

constexpr retro_variable coreOptionList[] = {{widthOption, "Logical width; auto|800|854|1120"},
                                             {frameRateOption, "Frame rate; 50|60|100|120|144"},
                                             {volumeOption, "Music volume; 80|90|100|0|10|20|30|40|50|60|70"},
                                             {nullptr, nullptr}};

constexpr retro_input_descriptor inputDescriptors[] = {
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP, "Jump / up"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN, "Block / down"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT, "Left"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT, "Right"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A, "Confirm"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_B, "Back"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_X, "Attack"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_Y, "Veyralust"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "Pause"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_SELECT, "Left soft key"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_R2, "Attack"},
    {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_L2, "Veyralust"},
    {0, 0, 0, 0, nullptr}};

} // namespace

} // namespace j2mehost

using j2mehost::core;
using j2mehost::environment;
using j2mehost::frontend;

RETRO_API void retro_set_environment(retro_environment_t callback) {
    frontend.environment = callback;
    environment(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(j2mehost::coreOptionList));
    retro_log_callback log{nullptr};
    frontend.log = environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) ? log.log : nullptr;
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) {
    frontend.video = callback;
}

RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}

RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) {
    frontend.audioBatch = callback;
}

RETRO_API void retro_set_input_poll(retro_input_poll_t callback) {
    frontend.inputPoll = callback;
}

RETRO_API void retro_set_input_state(retro_input_state_t callback) {
    frontend.inputState = callback;
}

RETRO_API void retro_init(void) {
    core = std::make_unique<j2mehost::Core>();
}

RETRO_API void retro_deinit(void) {
    core.reset();
}

RETRO_API unsigned retro_api_version(void) {
    return RETRO_API_VERSION;
}

RETRO_API void retro_get_system_info(retro_system_info* info) {
    *info = retro_system_info{};
    info->library_name = "Veyra+";
    info->library_version = VP_CORE_VERSION;
    info->valid_extensions = "jar";
    info->need_fullpath = true;
    info->block_extract = true;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    *info = core ? core->avInfo() : retro_system_av_info{};
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_reset(void) {
    if (core) {
        core->reset();
    }
}

RETRO_API void retro_run(void) {
    if (core) {
        core->run();
    }
}

RETRO_API size_t retro_serialize_size(void) {
    return core ? core->stateSize() : 0;
}

RETRO_API bool retro_serialize(void* data, size_t size) {
    return core && data != nullptr && core->save(std::span<uint8_t>(static_cast<uint8_t*>(data), size));
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
    return core && data != nullptr &&
           core->restore(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size));
}

RETRO_API void retro_cheat_reset(void) {}

RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}

RETRO_API bool retro_load_game(const retro_game_info* game) {
    if (!core) {
        return false;
    }
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS,
                const_cast<retro_input_descriptor*>(j2mehost::inputDescriptors));
    retro_keyboard_callback keyboard{&j2mehost::keyboardEvent};
    environment(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
    return core->load(game);
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
    return false;
}

RETRO_API void retro_unload_game(void) {
    if (core) {
        core->unload();
    }
}

RETRO_API unsigned retro_get_region(void) {
    return RETRO_REGION_PAL;
}

RETRO_API void* retro_get_memory_data(unsigned) {
    return nullptr;
}

RETRO_API size_t retro_get_memory_size(unsigned) {
    return 0;
}
