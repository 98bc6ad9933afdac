#pragma once
// The program's window on Windows: class "VeyraPlusWindow", titled "Veyra+", its initial size
// against the work area and a smallest outer size; borderless fullscreen on its monitor; the
// game's picture scaled by GDI into a back buffer with black borders and the overlay text laid
// over it, then copied to the window in one go.

#include "host/AreaAverage.h"
#include "host/OverlayPainter.h"
#include "host/Services.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace j2mehost {

class Platform;
struct HostSettings;

// The overlay's face: Tahoma at 13 pixels to the em. Null, with the reason on the debugger output,
// when the face is missing; the window then draws no overlay texts.
std::unique_ptr<j2me::GlyphFace> openOverlayFace(Platform& platform);

class Win32Window final : public Window {
public:
    Win32Window(Platform& platform, const HostSettings& settings,
                std::unique_ptr<j2me::GlyphFace> overlayFace);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool create() override;
    ClientSize clientSize() override;
    void show() override;
    void pumpEvents(WindowEvents& events) override;
    void present(const PictureView& picture, std::string_view overlayText) override;
    void setFullscreen(bool on) override;
    void destroy() override;

    HWND handle() const { return window_; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    SIZE minimumOuterSize() const;
    void reportActivation(bool active, bool minimized);
    bool ensureBackBuffer(ClientSize client);
    void releaseBackBuffer();
    void drawPicture(ClientSize client, const PictureView& picture);
    void drawOverlay(ClientSize client, std::string_view text);
    void coverMonitor();
    void restoreWindowed();

    Platform& platform_;
    const HostSettings& settings_;
    std::unique_ptr<OverlayPainter> overlayPainter_;
    HWND window_ = nullptr;
    // Where the window procedure hands events while pumpEvents runs; null otherwise.
    WindowEvents* events_ = nullptr;

    HDC backDc_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    uint32_t* backPixels_ = nullptr;
    ClientSize backSize_;

    AreaAverageShrinker shrinker_;
    std::vector<uint32_t> shrunkPixels_;
    std::string overlayDrawnText_;
    ClientSize overlayDrawnArea_;
    OverlayPicture overlayPicture_;

    bool fullscreen_ = false;
    // Whether the window was moved over its monitor (and so has a placement to return to).
    bool coveringMonitor_ = false;
    WINDOWPLACEMENT savedPlacement_{};
    LONG_PTR savedStyle_ = 0;
    bool reportedActive_ = true;
    bool reportedMinimized_ = false;
};

} // namespace j2mehost
