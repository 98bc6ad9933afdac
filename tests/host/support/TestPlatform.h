#pragma once
// Test doubles for the platform services: a clock that moves only when the program sleeps or
// spins (or a test says so), real files in a temporary folder, and dialogs that answer from a
// script and remember every question.

#include "host/Platform.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace j2mehost::testing {

// A fresh folder under the system's temporary folder, removed again at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class TestPlatform final : public Platform {
public:
    // The program's folder and the default save folder are made inside `root`.
    explicit TestPlatform(const std::filesystem::path& root);

    double now() override { return clock; }
    void sleepMillis(int32_t milliseconds) override;
    void spinPause() override;
    void holdFineTimer(bool hold) override { fineTimerHeld = hold; }
    int32_t displayRefreshRate() override { return refreshRate; }

    std::string programFolder() override { return programFolderPath; }
    std::string makeDefaultSaveFolder() override;
    std::string_view settingsHomeHint() override { return "the save folder"; }
    std::string absolutePath(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool isFolder(const std::string& path) override;
    std::vector<std::string> listJarFiles(const std::string& folder) override;

    void debugOutput(std::string_view text) override { debugText += text; }
    void standardOutput(std::string_view text) override { standardText += text; }
    void standardError(std::string_view text) override { errorText += text; }

    double clock = 1000.0;
    double spinStep = 0.0001;
    int32_t refreshRate = 60;
    bool fineTimerHeld = false;
    std::vector<int32_t> sleeps;
    int64_t spins = 0;
    std::vector<std::string> createdFolders;
    std::string programFolderPath;
    std::string defaultSaveFolderPath;
    std::string debugText;
    std::string standardText;
    std::string errorText;
};

struct AskedMessage {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
};

class ScriptedDialogs final : public Dialogs {
public:
    MessageAnswer showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    std::optional<std::string> chooseFile(const OpenFileRequest& request) override;

    // Answers given in order; a question beyond the script fails the test.
    std::deque<MessageAnswer> answers;
    // Files picked in order; nothing stands for a cancelled dialog.
    std::deque<std::optional<std::string>> picks;

    std::vector<AskedMessage> asked;
    std::vector<OpenFileRequest> fileRequests;
};

} // namespace j2mehost::testing
