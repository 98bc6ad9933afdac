#pragma once
// The player-facing questions on Windows: message boxes and the system's file-open dialog.

#include "host/Platform.h"

namespace j2mehost {

class Win32Dialogs final : public Dialogs {
public:
    MessageAnswer showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) override;
    std::optional<std::string> chooseFile(const OpenFileRequest& request) override;
};

} // namespace j2mehost
