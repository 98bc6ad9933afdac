/*
 * Stands in for the platform and its dialogs in tests: time is a number that moves only when code
 * sleeps or spins, files live under a folder the test chooses, and dialogs answer from prepared
 * queues. Calls are recorded so that tests can check them afterwards.
 */
#include "tests/host/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace fs = std::filesystem;

namespace j2mehost::testing {

TempFolder::TempFolder() {
    static std::atomic<int> made{0};
    // The process id keeps parallel test programs apart and the counter keeps folders within one
    // program apart. Leftovers from an earlier process with the same id are removed first.
    path_ = fs::temp_directory_path() /
            ("vp-host-" + std::to_string(::getpid()) + "-" + std::to_string(made.fetch_add(1)));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// Creates only the program folder; the save folder appears when makeDefaultSaveFolder() is called.
TestPlatform::TestPlatform(const fs::path& root)
    : programFolderPath((root / "program").string()), defaultSaveFolderPath((root / "save").string()) {
    fs::create_directories(programFolderPath);
}

void TestPlatform::sleepMillis(int32_t milliseconds) {
    sleeps.push_back(milliseconds);
    // Sleeping takes no real time: 250 ms just adds 0.25 to the clock.
    clock += milliseconds / 1000.0;
}

// Moves the clock a little on each call, so a loop that spins until a certain time gets there.
void TestPlatform::spinPause() {
    ++spins;
    clock += spinStep;
}

std::string TestPlatform::makeDefaultSaveFolder() {
    fs::create_directories(defaultSaveFolderPath);
    return defaultSaveFolderPath;
}

std::string TestPlatform::absolutePath(const std::string& path) {
    return path.empty() ? path : fs::absolute(path).string();
}

// The request is recorded even if it fails. The result is false when the folder already exists or
// its parent is missing.
bool TestPlatform::createFolder(const std::string& path) {
    createdFolders.push_back(path);
    std::error_code error;
    return fs::create_directory(path, error);
}

bool TestPlatform::fileExists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool TestPlatform::isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<std::string> TestPlatform::listJarFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets `error` at once, so the result is empty and nothing is
    // thrown.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.ends_with(".jar")) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified, so sorting gives tests a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

MessageAnswer ScriptedDialogs::showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    asked.push_back({std::string(text), buttons, icon});
    // An unscripted question fails the test but still gets an answer, so the code under test can
    // carry on to its end.
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

// A scripted nullopt plays a cancelled dialog; with no script left the test fails and the dialog
// counts as cancelled too.
std::optional<std::string> ScriptedDialogs::chooseFile(const OpenFileRequest& request) {
    fileRequests.push_back(request);
    if (picks.empty()) {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    std::optional<std::string> pick = picks.front();
    picks.pop_front();
    return pick;
}

} // namespace j2mehost::testing
