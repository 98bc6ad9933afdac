/*
 * Fixes the binary boundary between frontend and core: constants, plain structures, callback types
 * and exported C functions, with no logic of its own. The frontend hands over its callbacks
 * through the retro_set_ functions, loads a game and then calls retro_run once per video frame,
 * during which the core polls input and passes picture and sound back. Everything else goes
 * through the environment callback, where the command number decides what type the untyped data
 * pointer refers to. A wrong pairing of command and structure therefore compiles without
 * complaint.
 */
#pragma once
// The part of the libretro API this core uses, declared from the API's public documentation: the
// entry points a frontend calls, the callbacks it hands over, and the environment commands, input
// identifiers and structures the core exchanges with it. Numbers and layouts are the API's; the
// frontend and the core must agree on them byte for byte.

#include <climits>
#include <cstddef>
#include <cstdint>

// C linkage keeps the names unmangled, since the frontend looks them up by name in the loaded
// library; default visibility exports them even when the build hides symbols.
#define RETRO_API extern "C" __attribute__((visibility("default")))

inline constexpr unsigned RETRO_API_VERSION = 1;

inline constexpr unsigned RETRO_DEVICE_JOYPAD = 1;
inline constexpr unsigned RETRO_DEVICE_KEYBOARD = 3;

// The ids name places on an abstract pad, not the labels on the player's controller: B is the
// bottom button, A the right, Y the left and X the top.
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_B = 0;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_Y = 1;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_SELECT = 2;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_START = 3;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_UP = 4;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_DOWN = 5;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_LEFT = 6;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_RIGHT = 7;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_A = 8;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_X = 9;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_L = 10;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_R = 11;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_L2 = 12;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_R2 = 13;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_L3 = 14;
inline constexpr unsigned RETRO_DEVICE_ID_JOYPAD_R3 = 15;

inline constexpr unsigned RETRO_REGION_PAL = 1;

// A flag bit combined with the command number; a frontend that does not know a command returns
// false, so the core needs a fallback for each request.
inline constexpr unsigned RETRO_ENVIRONMENT_EXPERIMENTAL = 0x10000;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_MESSAGE = 6;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_PIXEL_FORMAT = 10;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS = 11;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK = 12;
inline constexpr unsigned RETRO_ENVIRONMENT_GET_VARIABLE = 15;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_VARIABLES = 16;
inline constexpr unsigned RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE = 17;
inline constexpr unsigned RETRO_ENVIRONMENT_GET_LOG_INTERFACE = 27;
inline constexpr unsigned RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY = 31;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO = 32;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_GEOMETRY = 37;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_SERIALIZATION_QUIRKS = 44;
inline constexpr unsigned RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION = 59;
inline constexpr unsigned RETRO_ENVIRONMENT_SET_MESSAGE_EXT = 60;
// The flag is part of the number sent: 72 | 0x10000 is 0x10048, and plain 72 would be a different
// command.
inline constexpr unsigned RETRO_ENVIRONMENT_GET_SAVESTATE_CONTEXT = 72 | RETRO_ENVIRONMENT_EXPERIMENTAL;

enum retro_pixel_format { RETRO_PIXEL_FORMAT_0RGB1555 = 0, RETRO_PIXEL_FORMAT_XRGB8888 = 1 };

enum retro_log_level { RETRO_LOG_DEBUG = 0, RETRO_LOG_INFO, RETRO_LOG_WARN, RETRO_LOG_ERROR };

enum retro_message_target {
    RETRO_MESSAGE_TARGET_ALL = 0,
    RETRO_MESSAGE_TARGET_OSD,
    RETRO_MESSAGE_TARGET_LOG
};

enum retro_message_type {
    RETRO_MESSAGE_TYPE_NOTIFICATION = 0,
    RETRO_MESSAGE_TYPE_NOTIFICATION_ALT,
    RETRO_MESSAGE_TYPE_STATUS,
    RETRO_MESSAGE_TYPE_PROGRESS
};

enum retro_savestate_context {
    RETRO_SAVESTATE_CONTEXT_NORMAL = 0,
    RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE = 1,
    RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_BINARY = 2,
    RETRO_SAVESTATE_CONTEXT_ROLLBACK_NETPLAY = 3,
    // The large value also makes the enumeration wide enough for a full int, which matters because
    // the frontend writes its answer through a pointer.
    RETRO_SAVESTATE_CONTEXT_UNKNOWN = INT_MAX
};

// The state depends on nothing but the core's own input: states move between instances and runs.
inline constexpr uint64_t RETRO_SERIALIZATION_QUIRK_INCOMPLETE = 1 << 0;

// Key codes of the keyboard callback (the frontend's own numbering, SDL 1.2's).
namespace retrok {
inline constexpr unsigned backspace = 8, tab = 9, enter = 13, escape = 27, space = 32;
inline constexpr unsigned keypad0 = 256, keypadDivide = 267, keypadMultiply = 268, keypadEnter = 271;
// Function keys are consecutive, so f1 + 11 = 293 is f12 and a range test covers them all.
inline constexpr unsigned up = 273, down = 274, right = 275, left = 276, f1 = 282, f12 = 293;
inline constexpr unsigned rightShift = 303, leftShift = 304, rightControl = 305, leftControl = 306;
inline constexpr unsigned rightAlt = 307, leftAlt = 308;
} // namespace retrok

// The time shown is counted in video frames, so 180 frames last 3 seconds at 60 frames per second.
struct retro_message {
    const char* msg;
    unsigned frames;
};

// Used only when the frontend reports message interface version 1 or later; otherwise
// retro_message is the one to send.
struct retro_message_ext {
    const char* msg;
    unsigned duration; // milliseconds
    unsigned priority;
    retro_log_level level;
    retro_message_target target;
    retro_message_type type;
    // 0 to 100 for a progress message, or -1 when the extent is unknown.
    int8_t progress;
};

using retro_log_printf_t = void (*)(retro_log_level level, const char* format, ...);
// The frontend fills this in. The function takes printf-style arguments, so text from elsewhere
// belongs behind a "%s" and not in the format.
struct retro_log_callback {
    retro_log_printf_t log;
};

// Serves both directions. To declare options the core sends an array closed by a pair of nulls,
// each value reading "Title; first|second" with the first choice as default; to query one it sets
// key and the frontend sets value.
struct retro_variable {
    const char* key;
    const char* value;
};

// Sent as an array whose end is marked by an entry with a null description.
struct retro_input_descriptor {
    unsigned port;
    unsigned device;
    unsigned index;
    unsigned id;
    const char* description;
};

using retro_keyboard_event_t = void (*)(bool down, unsigned keycode, uint32_t character,
                                        uint16_t keyModifiers);
struct retro_keyboard_callback {
    retro_keyboard_event_t callback;
};

// With need_fullpath set the core must open path itself and cannot count on data; without it the
// frontend loads the content into data and size.
struct retro_game_info {
    const char* path;
    const void* data;
    size_t size;
    const char* meta;
};

// The strings are kept by pointer, so they must outlive the call; literals do. Extensions are
// separated by "|".
struct retro_system_info {
    const char* library_name;
    const char* library_version;
    const char* valid_extensions;
    bool need_fullpath;
    bool block_extract;
};

// The base size may change during play with SET_GEOMETRY, but only within the maximum; going
// beyond it, or changing the timing, needs SET_SYSTEM_AV_INFO.
struct retro_game_geometry {
    unsigned base_width;
    unsigned base_height;
    unsigned max_width;
    unsigned max_height;
    float aspect_ratio;
};

// Together these set the sound due per retro_run: 44100 Hz at 50 frames per second is 882 stereo
// frames.
struct retro_system_timing {
    double fps;
    double sample_rate;
};

struct retro_system_av_info {
    retro_game_geometry geometry;
    retro_system_timing timing;
};

using retro_environment_t = bool (*)(unsigned cmd, void* data);
using retro_video_refresh_t = void (*)(const void* data, unsigned width, unsigned height, size_t pitch);
using retro_audio_sample_t = void (*)(int16_t left, int16_t right);
using retro_audio_sample_batch_t = size_t (*)(const int16_t* data, size_t frames);
using retro_input_poll_t = void (*)();
using retro_input_state_t = int16_t (*)(unsigned port, unsigned device, unsigned index, unsigned id);

// Called before retro_init, so it may run while the core has no other state set up.
RETRO_API void retro_set_environment(retro_environment_t);
RETRO_API void retro_set_video_refresh(retro_video_refresh_t);
RETRO_API void retro_set_audio_sample(retro_audio_sample_t);
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t);
RETRO_API void retro_set_input_poll(retro_input_poll_t);
RETRO_API void retro_set_input_state(retro_input_state_t);
RETRO_API void retro_init(void);
RETRO_API void retro_deinit(void);
RETRO_API unsigned retro_api_version(void);
// May be called before retro_init, so the answer cannot depend on anything made there.
RETRO_API void retro_get_system_info(retro_system_info* info);
RETRO_API void retro_get_system_av_info(retro_system_av_info* info);
RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device);
RETRO_API void retro_reset(void);
RETRO_API void retro_run(void);
// The frontend sizes its buffer from this, and the value must not grow while a game is loaded, so
// parts of varying length need room reserved.
RETRO_API size_t retro_serialize_size(void);
RETRO_API bool retro_serialize(void* data, size_t size);
RETRO_API bool retro_unserialize(const void* data, size_t size);
RETRO_API void retro_cheat_reset(void);
RETRO_API void retro_cheat_set(unsigned index, bool enabled, const char* code);
RETRO_API bool retro_load_game(const retro_game_info* game);
RETRO_API bool retro_load_game_special(unsigned type, const retro_game_info* info, size_t count);
RETRO_API void retro_unload_game(void);
RETRO_API unsigned retro_get_region(void);
// Goes with retro_get_memory_size for the same id; null and 0 tell the frontend there is no such
// memory.
RETRO_API void* retro_get_memory_data(unsigned id);
RETRO_API size_t retro_get_memory_size(unsigned id);
