#pragma once
// What the desktop program needs from the operating system, apart from the runtime's own file
// seam (reading whole files, atomic replacement): time, waiting, the display's refresh rate,
// where the program and its save data live, folders, and the player-facing dialogs.
//
// Paths are UTF-8 with the system's separator. The real implementations live in the backends
// (host/sdl/); tests use a fake clock and scripted dialogs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

class Platform {
public:
    virtual ~Platform() = default;

    // Seconds on a steady high-resolution clock.
    virtual double now() = 0;
    // Sleeps for whole milliseconds; 0 gives the rest of the time slice away.
    virtual void sleepMillis(int32_t milliseconds) = 0;
    // The processor's hint that the caller is busy-waiting.
    virtual void spinPause() = 0;
    // Asks for (or gives back) one-millisecond sleep granularity while the main loop runs.
    virtual void holdFineTimer(bool hold) = 0;
    // The refresh rate of the primary display's current mode as the system reports it; 0 when it
    // cannot be read.
    virtual int32_t displayRefreshRate() = 0;

    // The folder the program file is in ("." when it cannot be found).
    virtual std::string programFolder() = 0;
    // Computes the default save folder and creates it; failures to create are ignored.
    virtual std::string makeDefaultSaveFolder() = 0;
    // How the help text names the default home of the settings file.
    virtual std::string_view settingsHomeHint() = 0;
    // The path made absolute against the working folder, so it still names the same file when the
    // program is started from elsewhere.
    virtual std::string absolutePath(const std::string& path) = 0;
    // Creates one folder level; false when it could not be made (for example because it exists).
    virtual bool createFolder(const std::string& path) = 0;
    virtual bool fileExists(const std::string& path) = 0;
    virtual bool isFolder(const std::string& path) = 0;
    // Names (not paths) of the files in the folder whose names end in ".jar" in any case.
    virtual std::vector<std::string> listJarFiles(const std::string& folder) = 0;

    // The developer's trace channel: the debugger output on Windows, standard error elsewhere.
    virtual void debugOutput(std::string_view text) = 0;
    // Standard output where the program has one; nothing where it is a GUI program only.
    virtual void standardOutput(std::string_view text) = 0;
    // Standard error where the program has one, for what the person who started it should read.
    virtual void standardError(std::string_view text) = 0;
};

enum class MessageButtons { Ok, YesNo, OkCancel };
enum class MessageIcon { None, Information, Warning, Error };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct FileFilter {
    std::string label;   // "J2ME game (*.jar)"
    std::string pattern; // "*.jar"
};

struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
};

// Questions put to the player. Every box is titled "Veyra+".
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) = 0;
    // A box with an OK button and no icon for text the program has already written to standard
    // output: where no box can be shown, the text is not written a second time.
    virtual void showPrintedMessage(std::string_view text) {
        showMessage(text, MessageButtons::Ok, MessageIcon::None);
    }
    // An existing file the player picked, or nothing when they cancelled.
    virtual std::optional<std::string> chooseFile(const OpenFileRequest& request) = 0;
};

} // namespace j2mehost
