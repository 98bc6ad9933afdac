#pragma once
// Loads the libretro core with dlopen and plays the frontend's part: options, save folder,
// messages, input by frame, and what the core hands back (a digest of every frame's picture and
// its samples).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace veyratest {

// The RetroPad buttons held during one frame, as a mask of the API's button ids.
using PadFrames = std::vector<uint16_t>;

struct FrameOutput {
    uint64_t picture = 0; // pictureDigest of the picture
    uint64_t audio = 0;   // FNV-1a over the frame's samples
    int32_t width = 0;
    int32_t height = 0;
    std::size_t samples = 0;
    bool operator==(const FrameOutput&) const = default;
};

uint64_t fnv1a(const void* data, std::size_t size, uint64_t hash = 14695981039346656037ull);
// A digest of a picture's rows and its size, eight bytes at a time in four lanes: the campaign's
// tens of thousands of frames are digested twice each, where a byte at a time took most of the
// check's time (and most of a benchmarked frame).
uint64_t pictureDigest(const void* pixels, unsigned width, unsigned height, std::size_t pitch);

// The buttons held in each frame (one tick each at 50 frames a second) while a key script of the
// replay program plays, its phone keys as the RetroPad buttons that give them with the desktop's
// default pad: a key is held from the tick of its press to the tick of its release.
PadFrames padFromKeyScript(const std::string& path, std::size_t frames);

class CoreHarness {
public:
    // dlopens the core and calls retro_init. One harness at a time: the callbacks are global.
    explicit CoreHarness(const std::string& corePath);
    ~CoreHarness(); // unloads the game, retro_deinit, dlclose
    CoreHarness(const CoreHarness&) = delete;
    CoreHarness& operator=(const CoreHarness&) = delete;

    bool opened() const { return library_ != nullptr; }
    bool load(const std::string& contentPath);
    void unload();
    // Runs one frame with these buttons held; returns what it showed and played.
    FrameOutput run(uint16_t buttons);
    std::vector<FrameOutput> runAll(const PadFrames& frames, std::size_t from, std::size_t count);

    std::size_t serializeSize();
    bool serialize(std::vector<uint8_t>& state);
    bool unserialize(const std::vector<uint8_t>& state);

    // What the core sees of the frontend.
    std::map<std::string, std::string> options;
    std::string saveDirectory;
    bool optionsUpdated = false;
    int savestateContext = 0; // RETRO_SAVESTATE_CONTEXT_NORMAL
    // What the frontend received.
    std::vector<std::string> messages;
    double fps = 0;
    double sampleRate = 0;

private:
    template <class Function> Function symbol(const char* name);
    void* library_ = nullptr;
};

} // namespace veyratest
