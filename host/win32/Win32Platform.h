#pragma once
// The platform services on Windows: the performance counter and one-millisecond timer periods,
// the display's refresh rate, the program's and the player's folders, and the debugger output.

#include "host/Platform.h"

namespace j2mehost {

class Win32Platform final : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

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
    double counterFrequency_ = 1;
    bool fineTimerHeld_ = false;
};

} // namespace j2mehost
