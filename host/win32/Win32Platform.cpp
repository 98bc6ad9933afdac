/*
 * Answers the host's questions about time, files, folders and output with Win32 calls. Paths are
 * narrow strings at this boundary and are widened or narrowed for the wide system calls. The
 * counter frequency is read once, in the constructor, and every now() divides by it; holdFineTimer
 * keeps a flag through which the destructor gives back a timer period still held. Failed lookups
 * come back as ordinary values, such as 0, ".", the unchanged path or an empty list.
 */
#include "host/win32/Win32Platform.h"

#include "runtime/sys/win32/WideText.h"

#include <algorithm>
#include <cwctype>
#include <windows.h>

#include <knownfolders.h>
#include <mmsystem.h>
#include <shlobj.h>

namespace j2mehost {

using j2me::sys::narrow;
using j2me::sys::widen;

namespace {

// Case does not matter, so "Game.JAR" passes. The length check comes first because size() - 4
// would wrap around for a shorter name.
bool endsWithJar(const std::wstring& name) {
    if (name.size() < 4) {
        return false;
    }
    std::wstring suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](wchar_t c) { return std::towlower(c); });
    return suffix == L".jar";
}

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str());
}

} // namespace

Win32Platform::Win32Platform() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    // The floor of 1 keeps now() from dividing by zero. At 10,000,000 counts a second, a counter
    // of 25,000,000 reads as 2.5 seconds.
    counterFrequency_ = static_cast<double>(std::max<LONGLONG>(frequency.QuadPart, 1));
}

Win32Platform::~Win32Platform() {
    holdFineTimer(false);
}

double Win32Platform::now() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / counterFrequency_;
}

void Win32Platform::sleepMillis(int32_t milliseconds) {
    // A negative wait must not reach the unsigned parameter: -1 would turn into INFINITE.
    Sleep(static_cast<DWORD>(std::max(milliseconds, 0)));
}

void Win32Platform::spinPause() {
    YieldProcessor();
}

// Without a one-millisecond timer period a Sleep(1) may last a whole scheduler tick (15.6 ms).
void Win32Platform::holdFineTimer(bool hold) {
    // Windows wants each timeBeginPeriod matched by one timeEndPeriod, so a repeated request for
    // the same state does nothing.
    if (hold == fineTimerHeld_) {
        return;
    }
    if (hold) {
        timeBeginPeriod(1);
    } else {
        timeEndPeriod(1);
    }
    fineTimerHeld_ = hold;
}

int32_t Win32Platform::displayRefreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) == 0) {
        return 0;
    }
    // 0 and 1 stand for "the hardware's default".
    return mode.dmDisplayFrequency > 1 ? static_cast<int32_t>(mode.dmDisplayFrequency) : 0;
}

std::string Win32Platform::programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length is a whole path. Otherwise the buffer doubles: 260, 520, 1040.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return ".";
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? "." : narrow(path.substr(0, separator));
}

std::string Win32Platform::makeDefaultSaveFolder() {
    PWSTR localAppData = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &localAppData) == S_OK) {
        folder = narrow(localAppData) + "\\VeyraPlus";
    }
    // The buffer has to be freed whether or not the lookup succeeded; a null pointer is accepted.
    CoTaskMemFree(localAppData);
    if (folder.empty()) {
        return programFolder();
    }
    // The result is not looked at, since the call also fails when the folder is already there.
    CreateDirectoryW(widen(folder).c_str(), nullptr);
    return folder;
}

std::string_view Win32Platform::settingsHomeHint() {
    return "%LOCALAPPDATA%\\VeyraPlus";
}

std::string Win32Platform::absolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    const std::wstring wide = widen(path);
    // This size counts the terminator, while the second call's length does not: "C:\a" needs 5 and
    // then returns 4. A length not below the size means that the answer changed between the calls.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return path;
    }
    full.resize(length);
    return narrow(full);
}

bool Win32Platform::createFolder(const std::string& path) {
    // False also when the folder already exists.
    return CreateDirectoryW(widen(path).c_str(), nullptr) != 0;
}

bool Win32Platform::fileExists(const std::string& path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool Win32Platform::isFolder(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// An unreadable folder and one without jars both give an empty list. Folders named like jars are
// left out, and the sort compares bytes, so "B.jar" comes before "a.jar".
std::vector<std::string> Win32Platform::listJarFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW(widen(folder + "\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && endsWithJar(name)) {
            names.push_back(narrow(name));
        }
    } while (FindNextFileW(listing, &entry) != 0);
    FindClose(listing);
    // The listing's order is the file system's; sorting makes the choice repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void Win32Platform::debugOutput(std::string_view text) {
    // The copy supplies the terminating zero, which a string_view need not have.
    OutputDebugStringA(std::string(text).c_str());
}

namespace {

// A GUI program has standard output and error only when it was started with them (redirected, or
// from a console that handed over its handles).
void writeToStandardHandle(DWORD which, std::string_view text) {
    HANDLE output = GetStdHandle(which);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

} // namespace

void Win32Platform::standardOutput(std::string_view text) {
    writeToStandardHandle(STD_OUTPUT_HANDLE, text);
}

void Win32Platform::standardError(std::string_view text) {
    writeToStandardHandle(STD_ERROR_HANDLE, text);
}

} // namespace j2mehost
