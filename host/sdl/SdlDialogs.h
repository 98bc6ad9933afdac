#pragma once
// Message boxes through SDL, and the open-file dialog through the desktop's own chooser program
// (zenity or kdialog), which is run directly from an argument vector, never through a shell.

#include "host/Platform.h"

#include <string>
#include <vector>

namespace j2mehost {

class SdlDialogs final : public Dialogs {
public:
    // Without a display the text goes to standard error and the answer is the one that risks
    // nothing (No, Cancel).
    MessageAnswer showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    void showPrintedMessage(std::string_view text) override;
    std::optional<std::string> chooseFile(const OpenFileRequest& request) override;
};

enum class FileChooser { Zenity, Kdialog };

// The argument vector (program name first) that asks the chooser for one existing file.
std::vector<std::string> fileChooserArguments(FileChooser chooser, const OpenFileRequest& request);

// The full path of an executable program found through PATH, or empty.
std::string findProgram(std::string_view name);

// Runs the program (arguments[0], looked up in PATH) with standard output captured. Nothing when
// it could not be started or did not exit with status 0.
std::optional<std::string> runAndCapture(const std::vector<std::string>& arguments);

} // namespace j2mehost
