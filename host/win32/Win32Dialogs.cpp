/*
 * Turns the portable questions into blocking MessageBoxW and GetOpenFileNameW calls, widening the
 * text on the way in and mapping or narrowing the answer on the way out. Both take the calling
 * thread's active window as owner, so they belong on the thread that owns the window; elsewhere
 * the dialog has no owner. No state is kept between calls.
 */
#include "host/win32/Win32Dialogs.h"

#include "runtime/sys/win32/WideText.h"

#include <windows.h>

#include <commdlg.h>

namespace j2mehost {

using j2me::sys::narrow;
using j2me::sys::widen;

namespace {

constexpr const wchar_t* boxTitle = L"Veyra+";

UINT buttonFlags(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return MB_YESNO;
    case MessageButtons::OkCancel:
        return MB_OKCANCEL;
    case MessageButtons::Ok:
        break;
    }
    return MB_OK;
}

UINT iconFlags(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::None:
        break;
    }
    return 0;
}

// The dialog's filter list: pairs of label and pattern, each ended by a zero, the list by another.
std::wstring filterList(const std::vector<FileFilter>& filters) {
    std::wstring list;
    for (const FileFilter& filter : filters) {
        list += widen(filter.label);
        list += L'\0';
        list += widen(filter.pattern);
        list += L'\0';
    }
    // Label "Games" with pattern "*.jar" gives Games, zero, *.jar, zero, and this last zero ends
    // the list.
    list += L'\0';
    return list;
}

} // namespace

MessageAnswer Win32Dialogs::showMessage(std::string_view text, MessageButtons buttons, MessageIcon icon) {
    const int answer = MessageBoxW(GetActiveWindow(), widen(std::string(text)).c_str(), boxTitle,
                                   buttonFlags(buttons) | iconFlags(icon) | MB_SETFOREGROUND);
    switch (answer) {
    case IDYES:
        return MessageAnswer::Yes;
    case IDNO:
        return MessageAnswer::No;
    case IDCANCEL:
        return MessageAnswer::Cancel;
    // IDOK lands here, and so does the 0 that MessageBoxW returns when it cannot show the box.
    default:
        return MessageAnswer::Ok;
    }
}

std::optional<std::string> Win32Dialogs::chooseFile(const OpenFileRequest& request) {
    // The zeroed buffer also tells the dialog that no file name is preselected.
    std::wstring path(32768, L'\0');
    // The dialog structure only points at these strings, so they must outlive the call.
    const std::wstring filters = filterList(request.filters);
    const std::wstring title = widen(request.title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Zero means cancelled or failed; the caller sees no difference.
    if (GetOpenFileNameW(&dialog) == 0) {
        return std::nullopt;
    }
    // The buffer still has its full length; cut it at the terminator so the result carries no
    // trailing zeros.
    path.resize(wcslen(path.c_str()));
    return narrow(path);
}

} // namespace j2mehost
