/*
 * Answers the host's questions about time, display, folders and console output through SDL2 and
 * POSIX. Time and sleep go straight to SDL, while asking for the refresh rate may first start
 * SDL's video subsystem, which the destructor then gives back. File checks use the error-code
 * forms of the filesystem library, so a failed lookup gives false, a shorter list or the unchanged
 * path instead of an exception.
 */
#include "host/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>

namespace j2mehost {

namespace fs = std::filesystem;

namespace {

// Folds only A to Z, so the locale plays no part: "Game.JAR" ends in ".JAR", which becomes ".jar"
// and matches. Names under four characters return early because the subtraction below would wrap
// around.
bool endsWithJar(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return suffix == ".jar";
}

void writeTo(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

} // namespace

std::string defaultSaveFolderFor(const char* xdgDataHome, const char* home,
                                 const std::string& programFolder) {
    // The XDG rules ignore a relative data home.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::string(xdgDataHome) + "/VeyraPlus";
    }
    // An empty HOME counts as unset; otherwise the result would be "/.local/share/VeyraPlus" at
    // the root.
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/VeyraPlus";
    }
    return programFolder;
}

SdlPlatform::SdlPlatform() {
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlPlatform::~SdlPlatform() {
    if (videoStartedHere_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

double SdlPlatform::now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / counterFrequency_;
}

void SdlPlatform::sleepMillis(int32_t milliseconds) {
    // A negative wait must become 0 before the cast: -1 as an unsigned number would sleep for
    // about 49 days.
    SDL_Delay(static_cast<Uint32>(std::max(milliseconds, 0)));
}

void SdlPlatform::spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

// Sleeps on this system already wake within a fraction of a millisecond.
void SdlPlatform::holdFineTimer(bool) {}

int32_t SdlPlatform::displayRefreshRate() {
    // SDL counts the starts of a subsystem. Video that is already running is used without adding a
    // start; one made here is noted so that the destructor gives back just that one. A failed
    // start is remembered and not tried again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (videoUnavailable_) {
            return 0;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            videoUnavailable_ = true;
            return 0;
        }
        videoStartedHere_ = true;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

std::string SdlPlatform::programFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return ".";
    }
    std::string folder(base);
    SDL_free(base);
    // Trailing slashes are dropped but a lone "/" stays: "/opt/game/" becomes "/opt/game".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder.empty() ? "." : folder;
}

std::string SdlPlatform::makeDefaultSaveFolder() {
    const std::string folder =
        defaultSaveFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), programFolder());
    // Unlike the system folder on Windows, ~/.local/share may not exist yet on a fresh account.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

std::string_view SdlPlatform::settingsHomeHint() {
    return "~/.local/share/VeyraPlus";
}

std::string SdlPlatform::absolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.string();
}

bool SdlPlatform::createFolder(const std::string& path) {
    // mkdir makes one level only, and the result is also false when the folder already exists.
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool SdlPlatform::fileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool SdlPlatform::isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<std::string> SdlPlatform::listJarFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error midway keeps the names
    // found so far. kindError is separate so that one unreadable entry is skipped without ending
    // the loop.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        const std::string name = it->path().filename().string();
        if (endsWithJar(name) && it->is_regular_file(kindError)) {
            names.push_back(name);
        }
    }
    // The system lists a folder in no particular order; sorting makes the choice repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void SdlPlatform::debugOutput(std::string_view text) {
    writeTo(stderr, text);
}

void SdlPlatform::standardOutput(std::string_view text) {
    writeTo(stdout, text);
}

void SdlPlatform::standardError(std::string_view text) {
    writeTo(stderr, text);
}

} // namespace j2mehost
