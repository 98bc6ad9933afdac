#pragma once
// The platform services on SDL2 and POSIX: SDL's high-resolution counter, sleep and display
// modes; the XDG data folder for saves; files through the standard library.

#include "host/Platform.h"

namespace j2mehost {

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    double now() override;
    void sleepMillis(int32_t milliseconds) override;
    void spinPause() override;
    void holdFineTimer(bool hold) override;
    int32_t displayRefreshRate() override;

    std::string programFolder() override;
    std::string makeDefaultSaveFolder() override;
    std::string_view settingsHomeHint() override;
    std::string absolutePath(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool isFolder(const std::string& path) override;
    std::vector<std::string> listJarFiles(const std::string& folder) override;

    void debugOutput(std::string_view text) override;
    void standardOutput(std::string_view text) override;
    void standardError(std::string_view text) override;

private:
    double counterFrequency_ = 0;
    bool videoStartedHere_ = false;
    bool videoUnavailable_ = false;
};

// The save folder for these environment values: $XDG_DATA_HOME/VeyraPlus when that is an absolute
// path, else $HOME/.local/share/VeyraPlus, else the program's folder itself. Null means unset.
std::string defaultSaveFolderFor(const char* xdgDataHome, const char* home, const std::string& programFolder);

} // namespace j2mehost
