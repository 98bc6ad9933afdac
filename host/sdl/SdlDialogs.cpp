/*
 * Shows message boxes through SDL and picks files by running an external chooser program. For a
 * file, the first chooser found on PATH gets an argument list built for its own syntax, and what
 * it prints is captured through a pipe and checked before it is returned. Message boxes map button
 * ids to answers, with a cautious answer when no button was pressed. A missing chooser is itself
 * reported through such a box.
 */
#include "host/sdl/SdlDialogs.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawnp so that the chooser inherits the environment, including the display
// settings.
extern char** environ;

namespace j2mehost {

namespace {

constexpr const char* boxTitle = "Veyra+";

// The ids are positive, which keeps them apart from the -1 SDL reports for a box closed without a
// button.
enum ButtonId : int { okId = 1, cancelId = 2, yesId = 3, noId = 4 };

Uint32 iconFlags(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::None:
        break;
    }
    return 0;
}

// The answer of a box that could not be shown or was closed: the one that risks nothing.
MessageAnswer cautiousAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

MessageAnswer answerFor(int buttonId) {
    switch (buttonId) {
    case okId:
        return MessageAnswer::Ok;
    case yesId:
        return MessageAnswer::Yes;
    case noId:
        return MessageAnswer::No;
    default:
        // Covers cancelId as well as any id not listed.
        return MessageAnswer::Cancel;
    }
}

std::vector<SDL_MessageBoxButtonData> buttonsFor(MessageButtons buttons) {
    constexpr Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (buttons) {
    case MessageButtons::YesNo:
        // Listed in the order shown, since showBox asks for left to right; Enter takes the first
        // and Escape the second.
        return {{enter, yesId, "Yes"}, {escape, noId, "No"}};
    case MessageButtons::OkCancel:
        return {{enter, okId, "OK"}, {escape, cancelId, "Cancel"}};
    case MessageButtons::Ok:
        break;
    }
    // The only button answers to both keys.
    return {{enter | escape, okId, "OK"}};
}

std::string noChooserText() {
    return "No file dialog is available here (it needs zenity or kdialog).\n\nStart Veyra+ with --jar FILE, "
           "or place the JAR next to this program.";
}

// The chooser's patterns: "*.*" means every file on Windows but only names with a dot here.
std::string chooserPattern(const std::string& pattern) {
    return pattern == "*.*" ? "*" : pattern;
}

std::string readAll(int fd) {
    std::string output;
    char buffer[4096];
    // Reads until every write end of the pipe is closed. An interrupted read is tried again, and
    // any other error ends the loop with what has arrived so far.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return output;
        }
    }
}

int waitForExit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal has no exit status and counts as -1, which callers treat like any
    // non-zero exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<FileChooser> availableChooser() {
    // Zenity wins when both are installed.
    if (!findProgram("zenity").empty()) {
        return FileChooser::Zenity;
    }
    if (!findProgram("kdialog").empty()) {
        return FileChooser::Kdialog;
    }
    return std::nullopt;
}

// The id of the button pressed (-1 when the box was closed otherwise); nothing when no box could be
// shown.
std::optional<int> showBox(const std::string& message, MessageButtons buttons, MessageIcon icon) {
    // SDL gets only a pointer to these buttons, so the vector has to live until the box returns.
    const std::vector<SDL_MessageBoxButtonData> buttonData = buttonsFor(buttons);
    SDL_MessageBoxData box{};
    box.flags = iconFlags(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = boxTitle;
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(buttonData.size());
    box.buttons = buttonData.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        return std::nullopt;
    }
    return pressed;
}

} // namespace

MessageAnswer SdlDialogs::showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    // SDL and fprintf need a terminated string, which a string_view does not promise.
    const std::string message(text);
    std::optional<int> pressed = showBox(message, buttons, icon);
    if (!pressed) {
        // Without a display the player can still read the text on the terminal.
        std::fprintf(stderr, "%s: %s\n", boxTitle, message.c_str());
        return cautiousAnswer(buttons);
    }
    return *pressed < 0 ? cautiousAnswer(buttons) : answerFor(*pressed);
}

void SdlDialogs::showPrintedMessage(std::string_view text) {
    // The answer is ignored, and unlike showMessage nothing goes to stderr when the box cannot be
    // shown.
    showBox(std::string(text), MessageButtons::Ok, MessageIcon::None);
}

std::optional<std::string> SdlDialogs::chooseFile(const OpenFileRequest& request) {
    std::optional<FileChooser> chooser = availableChooser();
    if (!chooser) {
        showMessage(noChooserText(), MessageButtons::Ok, MessageIcon::Information);
        return std::nullopt;
    }
    std::optional<std::string> output = runAndCapture(fileChooserArguments(*chooser, request));
    // A cancelled dialog and a chooser that failed to start both arrive here as no output, so the
    // caller cannot tell them apart.
    if (!output) {
        return std::nullopt;
    }
    std::string path = *output;
    // The choosers end the path with a line break, which would make stat look for a different
    // name.
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
        path.pop_back();
    }
    struct stat info {};
    // Rejects folders and anything else that is not an existing regular file.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return path;
}

// The first entry is the program to run. The entries go to it as separate arguments without a
// shell, so spaces in a title need no quoting.
std::vector<std::string> fileChooserArguments(FileChooser chooser, const OpenFileRequest& request) {
    if (chooser == FileChooser::Zenity) {
        std::vector<std::string> arguments = {"zenity", "--file-selection", "--title=" + request.title};
        for (const FileFilter& filter : request.filters) {
            // A filter "JAR files" with "*.jar" becomes "--file-filter=JAR files | *.jar".
            arguments.push_back("--file-filter=" + filter.label + " | " + chooserPattern(filter.pattern));
        }
        return arguments;
    }
    std::string filters;
    for (const FileFilter& filter : request.filters) {
        if (!filters.empty()) {
            filters += '\n';
        }
        // Here the pattern comes before the label, "*.jar|JAR files", and all filters share one
        // argument, separated by line breaks.
        filters += chooserPattern(filter.pattern) + "|" + filter.label;
    }
    return {"kdialog", "--title", request.title, "--getopenfilename", ".", filters};
}

std::string findProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (true) {
        std::size_t colon = folders.find(':');
        // For the last folder colon is npos, and substr then takes all that remains.
        std::string folder(folders.substr(0, colon));
        // Empty PATH entries are skipped, so they do not stand for the current folder here.
        if (!folder.empty()) {
            std::string candidate = folder + "/" + std::string(name);
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        folders.remove_prefix(colon + 1);
    }
}

std::optional<std::string> runAndCapture(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    int pipeEnds[2];
    // The flag keeps the pipe's own descriptors out of the started program; the copy made on
    // standard output does not carry it and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // These point into the strings of arguments, which must stay unchanged until the program
        // has been started.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // Returns an error number directly, 0 for success, and searches PATH itself for argv[0].
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (started != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    // Reading comes before waiting, because a child that fills the pipe would block and never
    // exit. The write end is closed on this side by now, otherwise the end of the output would
    // never be seen.
    std::string output = readAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    if (waitForExit(child) != 0) {
        return std::nullopt;
    }
    return output;
}

} // namespace j2mehost
