// Starts the desktop program on a data folder and checks its window from outside, as a player's
// system sees it: the window class and title, a picture that is not all black, keys taken (F11
// and Alt+Enter switch to fullscreen and back to the same placement), a clean exit after the
// window is closed, and the settings and log files written on the way out. With a key script the
// program plays on into the game, whose music, without a MIDI device, must leave its reason in
// the log.
//
// usage: veyraplus-window-smoke PROGRAM DATA_FOLDER SAVE_FOLDER [KEY_SCRIPT]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

// Reports a verdict and counts a failure without stopping, so one run shows the result of every
// check it reaches. The count decides the exit code of main.
void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    // Redirected output is buffered, so the flush brings each verdict out before the next long
    // wait.
    std::fflush(stdout);
    if (!ok) {
        ++failures;
    }
}

std::wstring widen(const char* text) {
    // A length of -1 makes the count include the closing null: "abc" gives 4. The resize below
    // cuts the string back to 3, since a null left inside would end the joined command line early.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// Looks ten times a second, so 60 seconds means up to 600 looks. The result is null when no window
// turns up in that time.
HWND waitForWindow(DWORD processId, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND window = nullptr;
        // Passing the last window found continues the search behind it, so every top-level window
        // of the class gets its turn.
        while ((window = FindWindowExW(nullptr, window, L"VeyraPlusWindow", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Another running copy has a window of the same class, so the process id decides. A
            // window that is still hidden is passed over until a later look.
            if (owner == processId && IsWindowVisible(window)) {
                return window;
            }
        }
        Sleep(100);
    }
    return nullptr;
}

// The share of client pixels that are not black, read back from the window's own surface.
double litShare(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    // A window without a client area, such as a minimised one, counts as black; this also keeps
    // the division at the end away from zero.
    if (width <= 0 || height <= 0) {
        return 0;
    }
    HDC windowDc = GetDC(window);
    HDC copyDc = CreateCompatibleDC(windowDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height stores the rows from the top down. At 32 bits per pixel the rows have no
    // padding, so the loop below can read the picture as one flat array.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(copyDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(copyDc, bitmap);
    BitBlt(copyDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    // GDI may hold drawing calls back in a batch; the copy must be finished before the program
    // reads the bitmap's memory directly.
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    long lit = 0;
    for (long i = 0; i < static_cast<long>(width) * height; ++i) {
        // The mask leaves out the top byte, which carries no colour, so a pixel of 0xFF000000
        // still counts as black.
        lit += (pixels[i] & 0xFFFFFF) != 0;
    }
    // A bitmap cannot be deleted properly while it is selected into a device context, so the
    // earlier one goes back first.
    SelectObject(copyDc, previous);
    DeleteObject(bitmap);
    DeleteDC(copyDc);
    ReleaseDC(window, windowDc);
    return static_cast<double>(lit) / (static_cast<double>(width) * height);
}

// Sends the whole chord in one SendInput call, so no other input can slip in between. Alt goes
// down first and comes up last, around the key. The keys go to whichever window has the keyboard
// focus, and the pause afterwards gives the program time to react.
void pressKey(WORD key, bool withAlt) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (withAlt) {
        add(VK_MENU, false);
    }
    add(key, false);
    add(key, true);
    if (withAlt) {
        add(VK_MENU, true);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(700);
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Fullscreen means covering the whole monitor, taskbar area included, with no caption. WS_CAPTION
// is made of two style bits, and neither may be set.
bool isFullscreen(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return sameRect(bounds, monitor.rcMonitor) && (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == 0;
}

// Presses the same key twice and compares the window's rectangle from before the first press with
// the one after the second. The window is brought to the front first because the simulated keys do
// not name a target.
void checkFullscreenRoundTrip(HWND window, WORD key, bool withAlt, const char* name) {
    RECT before{};
    GetWindowRect(window, &before);
    SetForegroundWindow(window);
    pressKey(key, withAlt);
    check(isFullscreen(window), (std::string(name) + " switches to fullscreen").c_str());
    pressKey(key, withAlt);
    RECT after{};
    GetWindowRect(window, &after);
    const bool same = sameRect(before, after);
    if (!same) {
        std::printf("     placed at %ld,%ld-%ld,%ld before and %ld,%ld-%ld,%ld after\n", before.left,
                    before.top, before.right, before.bottom, after.left, after.top, after.right,
                    after.bottom);
    }
    check(!isFullscreen(window) && same,
          (std::string(name) + " switches back to the same placement").c_str());
}

bool fileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A file that cannot be opened gives an empty text, which the music check in main then reports as
// a failure.
std::string fileText(const std::wstring& path) {
    std::string text;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, got);
        }
        std::fclose(file);
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    // The count includes the program's own name, so this means three arguments or four. Wrong
    // usage ends with 2, failed checks with 1.
    if (argc != 4 && argc != 5) {
        std::fputs("usage: veyraplus-window-smoke PROGRAM DATA_FOLDER SAVE_FOLDER [KEY_SCRIPT]\n", stderr);
        return 2;
    }
    const std::wstring saveFolder = widen(argv[3]);
    // The quotes keep paths with spaces together as single arguments.
    std::wstring commandLine = L"\"" + widen(argv[1]) + L"\" --windowed --data \"" + widen(argv[2]) +
                               L"\" --save-dir \"" + saveFolder + L"\" --log \"" + saveFolder +
                               L"\\run.log\"";
    const bool scripted = argc == 5;
    if (scripted) {
        commandLine += L" --autoplay \"" + widen(argv[4]) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) == 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    HWND window = waitForWindow(process.dwProcessId, 60);
    check(window != nullptr, "a window of class VeyraPlusWindow opens");
    if (window != nullptr) {
        wchar_t title[64] = {};
        GetWindowTextW(window, title, 64);
        check(std::wstring(title) == L"Veyra+", "its title is Veyra+");
        // The splash pictures come up; the brightest of a few looks counts (they fade in and out).
        double lit = 0;
        for (int look = 0; look < 8; ++look) {
            Sleep(500);
            lit = std::max(lit, litShare(window));
        }
        std::printf("     %.1f%% of the client area is lit\n", lit * 100);
        check(lit > 0.005, "it shows a picture, not only black");
        checkFullscreenRoundTrip(window, VK_F11, false, "F11");
        checkFullscreenRoundTrip(window, VK_RETURN, true, "Alt+Enter");
        pressKey(VK_RETURN, false); // a key for the game itself
        if (scripted) {
            Sleep(8000); // the key script plays on into the game
        }
        // Posting returns at once and leaves the closing to the program's own message loop; the
        // wait below gives it 30 seconds.
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    // Starting from 1 keeps the check from passing if the exit code cannot be read. A program
    // still running reports a code too, which is why ended is tested as well.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    check(ended && exitCode == 0, "closing the window ends the program with exit code 0");
    if (!ended) {
        // A program that did not close by itself is stopped here, so the test leaves no process
        // behind.
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    check(fileExists(saveFolder + L"\\settings.ini"), "settings.ini is written at exit");
    check(fileExists(saveFolder + L"\\run.log"), "the log is written at exit");
    if (scripted) {
        const std::string log = fileText(saveFolder + L"\\run.log");
        bool musicLines = false;
        // Prints each match up to the end of its line. On a last line without a line break the
        // length becomes huge and substr cuts it to the text that is left. Searching on from at +
        // 1 keeps the loop moving.
        for (std::size_t at = log.find("music:"); at != std::string::npos; at = log.find("music:", at + 1)) {
            std::printf("     %s\n", log.substr(at, log.find('\n', at) - at).c_str());
            musicLines = true;
        }
        check(musicLines, "the log says how the music plays (or why it does not)");
    }
    return failures == 0 ? 0 : 1;
}
