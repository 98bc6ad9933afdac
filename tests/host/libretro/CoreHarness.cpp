/*
 * Loads a libretro core as a shared library and acts as its frontend: it answers the core's
 * requests, feeds it pad buttons and reduces the picture and sound of each run to digests that
 * tests can compare. libretro callbacks carry no user pointer, so they find the harness through
 * one file-wide session, and only one harness can be in use at a time. The constructor registers
 * the callbacks and starts the core; load comes next, then runs and state calls, and the
 * destructor shuts the core down. During a run the callbacks fill the session's frame, which run
 * then returns.
 */
#include "tests/host/libretro/CoreHarness.h"

#include "host/libretro/LibretroApi.h"

#include <dlfcn.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace veyratest {

namespace {

struct Session {
    CoreHarness* harness = nullptr;
    uint16_t buttons = 0;
    FrameOutput frame;
};

// A second harness would take over the callbacks of the first, and destroying either one clears
// the session for both.
Session session;

#ifdef VP_SANITIZE
// The core's never-destroyed statics are the roots of what they hold; unmapped with the core they
// would read as leaks at the program's exit. Sanitizer runs keep the core mapped (its next load is
// then the same image, started again through retro_init).
constexpr int keepLoaded = RTLD_NODELETE;
#else
// Adds no flag, so dlclose can unmap the core and the next load can begin with fresh statics.
constexpr int keepLoaded = 0;
#endif

// Returning false tells the core that a request is not supported. Strings are handed out as
// pointers into the harness, so they hold only while saveDirectory and the option entries stay
// unchanged.
bool environmentCallback(unsigned command, void* data) {
    CoreHarness& harness = *session.harness;
    switch (command) {
    // Only the 32-bit format is accepted, because pictureDigest counts four bytes to a pixel.
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char**>(data) = harness.saveDirectory.c_str();
        return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
        auto* variable = static_cast<retro_variable*>(data);
        auto found = harness.options.find(variable->key);
        // An option the test has not set yields null and false, leaving the choice of a value to
        // the core.
        variable->value = found == harness.options.end() ? nullptr : found->second.c_str();
        return found != harness.options.end();
    }
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
        *static_cast<bool*>(data) = harness.optionsUpdated;
        // A change is reported once; without this the core would be told of new options at each
        // query.
        harness.optionsUpdated = false;
        return true;
    // Version 1 lets the core send extended messages; both kinds end up in the same list.
    case RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION:
        *static_cast<unsigned*>(data) = 1;
        return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE_EXT:
        harness.messages.emplace_back(static_cast<const retro_message_ext*>(data)->msg);
        return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE:
        harness.messages.emplace_back(static_cast<const retro_message*>(data)->msg);
        return true;
    // Only the frame rate is taken over; sampleRate keeps the value read by load.
    case RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO:
        harness.fps = static_cast<const retro_system_av_info*>(data)->timing.fps;
        return true;
    case RETRO_ENVIRONMENT_GET_SAVESTATE_CONTEXT:
        *static_cast<int*>(data) = harness.savestateContext;
        return true;
    case RETRO_ENVIRONMENT_SET_VARIABLES:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
        return true;
    default:
        return false;
    }
}

// A null picture is libretro's sign for a repeated frame. It is digested as 0 x 0 so that no pixel
// is read, while the reported size is still recorded.
void videoCallback(const void* data, unsigned width, unsigned height, size_t pitch) {
    FrameOutput& frame = session.frame;
    frame.width = static_cast<int32_t>(width);
    frame.height = static_cast<int32_t>(height);
    frame.picture = pictureDigest(data, data != nullptr ? width : 0, data != nullptr ? height : 0, pitch);
}

// A frame is one left and one right sample, four bytes, so 735 frames add 2940 bytes. The digest
// continues from the previous batch, which makes it independent of how the core splits its sound.
// Returning the full count says that everything was taken.
size_t audioCallback(const int16_t* data, size_t frames) {
    session.frame.audio = fnv1a(data, frames * 2 * sizeof(int16_t), session.frame.audio);
    session.frame.samples += frames;
    return frames;
}

// Nothing to poll: run fixes the buttons before the core starts its frame.
void inputPoll() {}

int16_t inputState(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port != 0 || device != RETRO_DEVICE_JOYPAD || id >= 16) {
        return 0;
    }
    // The id is the bit number: with buttons 0x0100 only id 8 reads as pressed.
    return (session.buttons >> id & 1) != 0 ? 1 : 0;
}

} // namespace

// 64-bit FNV-1a. Passing an earlier result as hash continues it over the next piece; a size of 0
// returns hash unchanged and reads nothing, so data may then be null.
uint64_t fnv1a(const void* data, std::size_t size, uint64_t hash) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Digests 32 bytes at a time in four lanes and leaves the rest of each row to fnv1a: a row of 10
// pixels has 40 bytes, one lane step and 8 bytes of rest. Padding between rowBytes and pitch is
// never read. Width and height enter the start values, so equal bytes in another shape start
// differently.
uint64_t pictureDigest(const void* pixels, unsigned width, unsigned height, std::size_t pitch) {
    constexpr uint64_t prime = 0xBF58476D1CE4E5B9ull;
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ width, 0xC2B2AE3D27D4EB4Full ^ height, 0x165667B19E3779F9ull,
                         0x27D4EB2F165667C5ull};
    const std::size_t rowBytes = std::size_t{width} * sizeof(uint32_t);
    uint64_t tail = 14695981039346656037ull;
    for (unsigned row = 0; row < height; ++row) {
        const uint8_t* bytes = static_cast<const uint8_t*>(pixels) + row * pitch;
        std::size_t i = 0;
        for (; i + 32 <= rowBytes; i += 32) {
            for (std::size_t lane = 0; lane < 4; ++lane) {
                uint64_t word = 0;
                // memcpy allows any alignment. The word follows the machine's byte order, and so
                // does the digest.
                std::memcpy(&word, bytes + i + lane * 8, sizeof word);
                lanes[lane] = std::rotl(lanes[lane] ^ word, 29) * prime;
            }
        }
        tail = fnv1a(bytes + i, rowBytes - i, tail ^ row);
    }
    // The different rotations keep lanes with equal values from cancelling each other out under
    // XOR.
    uint64_t hash =
        lanes[0] ^ std::rotl(lanes[1], 17) ^ std::rotl(lanes[2], 34) ^ std::rotl(lanes[3], 51) ^ tail;
    hash = (hash ^ (hash >> 31)) * prime;
    return hash ^ (hash >> 29);
}

namespace {

// Turns a key code into its pad bit, -3 into 1 << 6 for left. An unknown code gives 0, which
// changes nothing when pressed or released.
uint16_t buttonOfCode(int32_t code) {
    static const std::map<int32_t, unsigned> buttons = {
        {-1, RETRO_DEVICE_ID_JOYPAD_UP},   {-2, RETRO_DEVICE_ID_JOYPAD_DOWN},
        {-3, RETRO_DEVICE_ID_JOYPAD_LEFT}, {-4, RETRO_DEVICE_ID_JOYPAD_RIGHT},
        {-5, RETRO_DEVICE_ID_JOYPAD_X},    {-6, RETRO_DEVICE_ID_JOYPAD_SELECT},
        {-7, RETRO_DEVICE_ID_JOYPAD_B}};
    auto found = buttons.find(code);
    return found == buttons.end() ? 0 : static_cast<uint16_t>(1u << found->second);
}

} // namespace

// Reads "tick sign code" entries and returns the buttons held in each frame. "10 + -3" and "14 -
// -3" hold left in frames 10 to 13. Reading stops at the first malformed entry, and a file that
// cannot be opened gives pads with nothing pressed.
PadFrames padFromKeyScript(const std::string& path, std::size_t frames) {
    std::ifstream file(path);
    // Entries of the same tick keep their file order, so a press followed by a release in one tick
    // leaves the button up in that frame.
    std::multimap<int64_t, std::pair<bool, uint16_t>> events;
    int64_t tick = 0;
    std::string word;
    int32_t code = 0;
    while (file >> tick >> word >> code) {
        events.emplace(tick, std::make_pair(word == "+", buttonOfCode(code)));
    }
    PadFrames pad(frames, 0);
    uint16_t held = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        auto [first, last] = events.equal_range(static_cast<int64_t>(frame));
        for (auto it = first; it != last; ++it) {
            held = it->second.first ? static_cast<uint16_t>(held | it->second.second)
                                    : static_cast<uint16_t>(held & ~it->second.second);
        }
        pad[frame] = held;
    }
    return pad;
}

template <class Function> Function CoreHarness::symbol(const char* name) {
    void* found = dlsym(library_, name);
    if (found == nullptr) {
        throw std::runtime_error(std::string("the core has no ") + name);
    }
    return reinterpret_cast<Function>(found);
}

CoreHarness::CoreHarness(const std::string& corePath) {
    session = Session{};
    // Set before any callback is registered, since the core may call environmentCallback from
    // within retro_set_environment.
    session.harness = this;
    library_ = dlopen(corePath.c_str(), RTLD_NOW | RTLD_LOCAL | keepLoaded);
    // library_ stays null here, which makes the destructor leave the core's functions alone.
    if (library_ == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return;
    }
    symbol<void (*)(retro_environment_t)>("retro_set_environment")(&environmentCallback);
    symbol<void (*)(retro_video_refresh_t)>("retro_set_video_refresh")(&videoCallback);
    symbol<void (*)(retro_audio_sample_batch_t)>("retro_set_audio_sample_batch")(&audioCallback);
    symbol<void (*)(retro_input_poll_t)>("retro_set_input_poll")(&inputPoll);
    symbol<void (*)(retro_input_state_t)>("retro_set_input_state")(&inputState);
    symbol<void (*)()>("retro_init")();
}

CoreHarness::~CoreHarness() {
    if (library_ != nullptr) {
        unload();
        symbol<void (*)()>("retro_deinit")();
        dlclose(library_);
    }
    // Cleared last, as the core may still use the callbacks while it shuts down.
    session = Session{};
}

// Passes only the path, so the core reads the content itself. The timing is asked for after a
// successful load, as libretro requires; after a failed one fps and sampleRate keep their old
// values.
bool CoreHarness::load(const std::string& contentPath) {
    retro_game_info info{contentPath.c_str(), nullptr, 0, nullptr};
    const bool loaded = symbol<bool (*)(const retro_game_info*)>("retro_load_game")(&info);
    if (loaded) {
        retro_system_av_info av{};
        symbol<void (*)(retro_system_av_info*)>("retro_get_system_av_info")(&av);
        fps = av.timing.fps;
        sampleRate = av.timing.sample_rate;
    }
    return loaded;
}

void CoreHarness::unload() {
    symbol<void (*)()>("retro_unload_game")();
}

FrameOutput CoreHarness::run(uint16_t buttons) {
    session.buttons = buttons;
    session.frame = FrameOutput{};
    // Starts the sound digest at the FNV start value, so that a run without sound still has a
    // defined one.
    session.frame.audio = fnv1a(nullptr, 0);
    symbol<void (*)()>("retro_run")();
    return session.frame;
}

// from picks the first pad entry but does not move the core, which goes on from its present state.
// Past the end no button is held: with 100 pads, from 98 and count 5, the last three runs get 0.
std::vector<FrameOutput> CoreHarness::runAll(const PadFrames& frames, std::size_t from, std::size_t count) {
    std::vector<FrameOutput> outputs;
    for (std::size_t i = from; i < from + count; ++i) {
        outputs.push_back(run(i < frames.size() ? frames[i] : 0));
    }
    return outputs;
}

std::size_t CoreHarness::serializeSize() {
    return symbol<size_t (*)()>("retro_serialize_size")();
}

bool CoreHarness::serialize(std::vector<uint8_t>& state) {
    // A buffer of the right size is used again, as frontends do.
    if (state.size() != serializeSize()) {
        state.assign(serializeSize(), 0);
    }
    return symbol<bool (*)(void*, size_t)>("retro_serialize")(state.data(), state.size());
}

bool CoreHarness::unserialize(const std::vector<uint8_t>& state) {
    return symbol<bool (*)(const void*, size_t)>("retro_unserialize")(state.data(), state.size());
}

} // namespace veyratest
