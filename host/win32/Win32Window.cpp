/*
 * Owns the program's window, turns its messages into WindowEvents calls and draws the frames.
 * create() hands the object to windowProcedure through the creation parameter, and from then on
 * messages reach handleMessage. A listener is set only while pumpEvents runs, so messages sent at
 * other times are handled without being reported. present() builds a whole frame in the back
 * buffer, first the picture and then the overlay, and copies it to the window. Fullscreen changes
 * the same window's style and position and saves both for the way back.
 */
#include "host/win32/Win32Window.h"

#include "host/Platform.h"
#include "host/Settings.h"
#include "host/WindowEvents.h"
#include "host/WindowShape.h"
#include "runtime/sys/SystemFonts.h"

#include <algorithm>
#include <cstring>

namespace j2mehost {

namespace {

constexpr const wchar_t* windowClassName = L"VeyraPlusWindow";
constexpr const wchar_t* windowTitle = L"Veyra+";
constexpr DWORD windowedStyle = WS_OVERLAPPEDWINDOW;
// The overlay text keeps this distance from every edge of the client area.
constexpr int32_t overlayMargin = 8;

bool sameSize(ClientSize a, ClientSize b) {
    return a.width == b.width && a.height == b.height;
}

// The primary screen without the taskbar, or the whole screen when the system does not answer.
ClientSize workArea() {
    RECT area{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) == 0) {
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return {area.right - area.left, area.bottom - area.top};
}

bool registerWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // With these styles a change of width or height invalidates the whole client area, so a
    // WM_PAINT follows each resize.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.lpszClassName = windowClassName;
    windowClass.lpfnWndProc = procedure;
    // The class is not unregistered by destroy(), so finding it already there counts as success
    // and a window can be created again.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Pixels 0xAARRGGBB laid over opaque ones, not premultiplied.
uint32_t blendOver(uint32_t over, uint32_t under) {
    const uint32_t alpha = over >> 24;
    if (alpha == 255) {
        return over;
    }
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t top = (over >> shift) & 0xFF;
        const uint32_t bottom = (under >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value. With alpha 128, 200 over 100 gives (25600 +
        // 12700 + 127) / 255 = 150.
        result |= ((top * alpha + bottom * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

BITMAPINFO topDownInfo(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 at the top, so pixel (x, y) lies at y * width + x. Rows of
    // 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

std::unique_ptr<j2me::GlyphFace> openOverlayFace(Platform& platform) {
    std::string error;
    std::unique_ptr<j2me::GlyphRasteriser> rasteriser = j2me::sys::openSystemGlyphRasteriser(error);
    if (!rasteriser) {
        platform.debugOutput("overlay texts are off: " + error + "\n");
        return nullptr;
    }
    j2me::FaceRequest request;
    request.faceName = "Tahoma";
    request.pixelHeight = overlayEmHeight;
    return rasteriser->openFace(request);
}

Win32Window::Win32Window(Platform& platform, const HostSettings& settings,
                         std::unique_ptr<j2me::GlyphFace> overlayFace)
    : platform_(platform), settings_(settings) {
    if (overlayFace) {
        overlayPainter_ = std::make_unique<OverlayPainter>(std::move(overlayFace));
    }
    savedPlacement_.length = sizeof(savedPlacement_);
}

Win32Window::~Win32Window() {
    destroy();
}

bool Win32Window::create() {
    if (window_ != nullptr) {
        return true;
    }
    if (!registerWindowClass(&Win32Window::windowProcedure)) {
        platform_.debugOutput("no window class: error " + std::to_string(GetLastError()) + "\n");
        return false;
    }
    const ClientSize size = initialClientSize(settings_.width, settings_.windowScale, workArea());
    // The rectangle grows outwards from the client area, so its left and top become negative and
    // the outer size is the difference of the edges. A frame of 8 pixels, 31 at the top, turns 800
    // by 600 into (-8, -31, 808, 608), which is 816 by 639.
    RECT outer{0, 0, size.width, size.height};
    AdjustWindowRectEx(&outer, windowedStyle, FALSE, 0);
    // The first client area is never below the smallest, so the size limit (asked for before the
    // window knows its object) has nothing to change here.
    window_ = CreateWindowExW(0, windowClassName, windowTitle, windowedStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) {
        platform_.debugOutput("no window: error " + std::to_string(GetLastError()) + "\n");
        return false;
    }
    return true;
}

ClientSize Win32Window::clientSize() {
    RECT client{};
    if (window_ == nullptr || GetClientRect(window_, &client) == 0) {
        return {};
    }
    return {client.right - client.left, client.bottom - client.top};
}

void Win32Window::show() {
    if (window_ != nullptr) {
        ShowWindow(window_, SW_SHOWNORMAL);
        // This sends WM_PAINT straight to the window procedure. Outside pumpEvents there is no
        // listener, so the first picture still has to come from present().
        UpdateWindow(window_);
        SetForegroundWindow(window_);
    }
}

void Win32Window::pumpEvents(WindowEvents& events) {
    // Messages sent straight to the window during this call find the listener too. While the
    // player drags or resizes the frame, Windows runs its own message loop inside
    // DispatchMessageW, so events keep arriving although this method has not returned.
    events_ = &events;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        // WM_QUIT belongs to no window and cannot be dispatched. The loop goes on afterwards, so
        // the rest of the queue is still emptied.
        if (message.message == WM_QUIT) {
            events.quitReceived();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    events_ = nullptr;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Further messages arrive before CreateWindowExW returns, and handleMessage needs window_ for
    // them, so the handle is stored here already.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // There is no object before WM_NCCREATE, nor after destroy() has cleared the pointer; the
    // system's default handling serves both cases.
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handleMessage(message, wParam, lParam);
}

// The frame the system puts around the smallest client area, for the window's style of the moment.
SIZE Win32Window::minimumOuterSize() const {
    RECT outer{0, 0, minimumClientSize.width, minimumClientSize.height};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
    AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void Win32Window::reportActivation(bool active, bool minimized) {
    // Without a listener nothing is recorded, so the two fields keep the state last reported. They
    // start as active and not minimized, so a new window's first activation is not reported as a
    // change.
    if (events_ == nullptr || (active == reportedActive_ && minimized == reportedMinimized_)) {
        return;
    }
    reportedActive_ = active;
    reportedMinimized_ = minimized;
    events_->activationChanged(active, minimized);
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto key = static_cast<int32_t>(wParam);
    // Bit 30 tells that the key was already down before this message, which marks a repeat from
    // holding it. Both values mean something only for the key messages below.
    const bool repeat = (lParam & (1 << 30)) != 0;
    switch (message) {
    case WM_CLOSE:
        if (events_ != nullptr) {
            events_->closeRequested();
        }
        return 0; // the window stays until shut-down destroys it
    case WM_ACTIVATE:
        reportActivation(LOWORD(wParam) != WA_INACTIVE, HIWORD(wParam) != 0);
        return 0;
    case WM_SIZE:
        // WM_SIZE says nothing about activation, so the last reported value is passed along.
        // Restoring a minimized window clears the minimized state here before resized() is called;
        // minimizing calls no resized().
        reportActivation(reportedActive_, wParam == SIZE_MINIMIZED);
        if (events_ != nullptr && wParam != SIZE_MINIMIZED) {
            events_->resized();
        }
        return 0;
    case WM_GETMINMAXINFO:
        // The smallest size is for the framed window only; in fullscreen the system's own limits
        // stand.
        if (!fullscreen_) {
            const SIZE outer = minimumOuterSize();
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize.x = outer.cx;
            limits->ptMinTrackSize.y = outer.cy;
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty pair marks the area as painted. Without it Windows would keep producing
        // WM_PAINT and the loop in pumpEvents would not run dry.
        BeginPaint(window_, &paint);
        EndPaint(window_, &paint);
        if (events_ != nullptr) {
            events_->paintRequested();
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // every frame covers the whole client area
    case WM_KEYDOWN:
        if (events_ != nullptr) {
            events_->keyDown(key, repeat);
        }
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (events_ != nullptr) {
            events_->keyUp(key);
        }
        // A system key's release still goes to the default handling, which follows the Alt key for
        // the menu.
        return message == WM_KEYUP ? 0 : DefWindowProcW(window_, message, wParam, lParam);
    case WM_SYSKEYDOWN: {
        // Bit 29 is set while Alt is down. F10 also arrives as a system key, but without it.
        const bool altHeld = (lParam & (1 << 29)) != 0;
        // A key the listener takes stops here. The others fall through to the system, which turns
        // Alt+F4 into WM_CLOSE.
        if (events_ != nullptr && events_->systemKeyDown(key, altHeld, repeat)) {
            return 0;
        }
        break;
    }
    case WM_SYSCHAR:
        return 0; // no beep for Alt+Enter
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// The buffer is kept from frame to frame and rebuilt when the client size changes. On failure
// everything is released again, so the next frame makes a fresh attempt.
bool Win32Window::ensureBackBuffer(ClientSize client) {
    if (backDc_ != nullptr && sameSize(client, backSize_)) {
        return true;
    }
    releaseBackBuffer();
    HDC windowDc = GetDC(window_);
    backDc_ = CreateCompatibleDC(windowDc);
    ReleaseDC(window_, windowDc);
    if (backDc_ == nullptr) {
        return false;
    }
    const BITMAPINFO info = topDownInfo(client.width, client.height);
    void* bits = nullptr;
    backBitmap_ = CreateDIBSection(backDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (backBitmap_ == nullptr) {
        releaseBackBuffer();
        return false;
    }
    // The bitmap that came with the device context is remembered, because it has to be selected
    // again before ours can be deleted.
    previousBitmap_ = SelectObject(backDc_, backBitmap_);
    backPixels_ = static_cast<uint32_t*>(bits);
    backSize_ = client;
    return true;
}

// The order matters: GDI does not delete a bitmap that is still selected into a device context.
// backPixels_ points into the bitmap's own memory and ends with it. Clearing all the fields makes
// a second call harmless and also lets this tidy up a half-built buffer.
void Win32Window::releaseBackBuffer() {
    if (backDc_ != nullptr) {
        if (previousBitmap_ != nullptr) {
            SelectObject(backDc_, previousBitmap_);
        }
        DeleteDC(backDc_);
    }
    if (backBitmap_ != nullptr) {
        DeleteObject(backBitmap_);
    }
    backDc_ = nullptr;
    backBitmap_ = nullptr;
    previousBitmap_ = nullptr;
    backPixels_ = nullptr;
    backSize_ = {};
}

void Win32Window::drawPicture(ClientSize client, const PictureView& picture) {
    // Black goes everywhere first. It becomes the borders around the picture, the whole frame when
    // there is no picture, and it wipes the last frame's overlay.
    std::fill(backPixels_, backPixels_ + static_cast<std::size_t>(client.width) * client.height, 0xFF000000u);
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    const PicturePlacement place =
        placePicture(client, picture.width, picture.height, settings_.integerScale, settings_.smooth);
    if (place.width <= 0 || place.height <= 0) {
        return;
    }
    // Smooth shrinking is done by the averaging shrinker and then copied pixel for pixel: a 240 by
    // 320 picture placed at 120 by 160 fills 19200 entries of shrunkPixels_. Enlarging, and any
    // scaling without smoothing, is left to StretchDIBits.
    if (settings_.smooth && place.scale < 1) {
        shrunkPixels_.resize(static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height));
        shrinker_.shrink(picture.pixels, picture.width, picture.height, shrunkPixels_.data(), place.width,
                         place.height);
        const BITMAPINFO info = topDownInfo(place.width, place.height);
        SetDIBitsToDevice(backDc_, place.x, place.y, place.width, place.height, 0, 0, 0, place.height,
                          shrunkPixels_.data(), &info, DIB_RGB_COLORS);
        return;
    }
    const BITMAPINFO info = topDownInfo(picture.width, picture.height);
    // HALFTONE blends neighbouring pixels, while COLORONCOLOR drops or repeats whole ones and
    // keeps edges hard. GDI asks for the brush origin to be set again after HALFTONE is chosen.
    SetStretchBltMode(backDc_, settings_.smooth ? HALFTONE : COLORONCOLOR);
    SetBrushOrgEx(backDc_, 0, 0, nullptr);
    StretchDIBits(backDc_, place.x, place.y, place.width, place.height, 0, 0, picture.width, picture.height,
                  picture.pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void Win32Window::drawOverlay(ClientSize client, std::string_view text) {
    if (!overlayPainter_ || text.empty()) {
        return;
    }
    const ClientSize area{client.width - 2 * overlayMargin, client.height - 2 * overlayMargin};
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    // Painting text is repeated only when the text or its area changes. The blending below runs
    // every frame, since drawPicture has just overwritten the buffer.
    if (text != overlayDrawnText_ || !sameSize(area, overlayDrawnArea_)) {
        overlayDrawnText_ = text;
        overlayDrawnArea_ = area;
        overlayPicture_ = overlayPainter_->paint(text, area.width, area.height);
    }
    GdiFlush(); // the picture's pixels are complete before they are blended into
    // The smaller of the two sizes keeps the writes inside the margins, whatever size the painter
    // returned. In a client area 240 wide, the first pixel written is 8 * 240 + 8 = 1928.
    const int32_t rows = std::min(overlayPicture_.height, area.height);
    const int32_t columns = std::min(overlayPicture_.width, area.width);
    for (int32_t y = 0; y < rows; ++y) {
        uint32_t* target =
            backPixels_ + static_cast<std::size_t>(y + overlayMargin) * client.width + overlayMargin;
        const uint32_t* source =
            overlayPicture_.pixels.data() + static_cast<std::size_t>(y) * overlayPicture_.width;
        for (int32_t x = 0; x < columns; ++x) {
            // Fully transparent pixels leave the picture as it is.
            if ((source[x] >> 24) != 0) {
                target[x] = blendOver(source[x], target[x]);
            }
        }
    }
}

void Win32Window::present(const PictureView& picture, std::string_view overlayText) {
    // A minimized window has nothing to show, so no buffer is built for it.
    if (window_ == nullptr || IsIconic(window_)) {
        return;
    }
    const ClientSize client = clientSize();
    // A frame that cannot get its buffer is dropped and the window keeps what it showed.
    if (client.width <= 0 || client.height <= 0 || !ensureBackBuffer(client)) {
        return;
    }
    drawPicture(client, picture);
    drawOverlay(client, overlayText);
    HDC windowDc = GetDC(window_);
    BitBlt(windowDc, 0, 0, client.width, client.height, backDc_, 0, 0, SRCCOPY);
    ReleaseDC(window_, windowDc);
}

void Win32Window::setFullscreen(bool on) {
    if (window_ == nullptr || on == fullscreen_) {
        return;
    }
    // Set before the window changes, because the calls below send size messages at once and
    // handleMessage reads this flag to decide on the minimum size.
    fullscreen_ = on;
    // The pointer would only hide part of the picture; the system counts shows and hides, and
    // the switches here always alternate.
    ShowCursor(on ? FALSE : TRUE);
    if (on) {
        coverMonitor();
    } else {
        restoreWindowed();
    }
}

void Win32Window::coverMonitor() {
    savedPlacement_.length = sizeof(savedPlacement_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // Without the placement to come back to or the monitor to cover, the window stays as it is.
    coveringMonitor_ = GetWindowPlacement(window_, &savedPlacement_) != 0 &&
                       GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor) != 0;
    if (!coveringMonitor_) {
        platform_.debugOutput("fullscreen keeps the window as it is: error " +
                              std::to_string(GetLastError()) + "\n");
        return;
    }
    // Saved only once the checks have passed, so restoreWindowed never works with a style that was
    // not taken here.
    savedStyle_ = GetWindowLongPtrW(window_, GWL_STYLE);
    SetWindowLongPtrW(window_, GWL_STYLE,
                      (savedStyle_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
    // The monitor's full rectangle, not its work area, so the taskbar is covered as well.
    const RECT& area = monitor.rcMonitor;
    // SWP_FRAMECHANGED is needed for the new style to take effect; until then Windows keeps using
    // the old frame's measurements.
    SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
}

void Win32Window::restoreWindowed() {
    // Fullscreen may have been switched on without the window being changed, and then there is
    // nothing to undo.
    if (!coveringMonitor_) {
        return;
    }
    coveringMonitor_ = false;
    // The framed style returns first, so that the saved placement is applied to a window with its
    // frame. The last call only refreshes that frame: its zero position and size are ignored
    // because of the flags.
    SetWindowLongPtrW(window_, GWL_STYLE, savedStyle_);
    SetWindowPlacement(window_, &savedPlacement_);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                     SWP_SHOWWINDOW);
}

void Win32Window::destroy() {
    releaseBackBuffer();
    if (window_ != nullptr) {
        // The link is cut before DestroyWindow, so the messages sent during destruction go to the
        // default handling and not to this object. A later call, such as the destructor's, finds
        // window_ null and does nothing more.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

} // namespace j2mehost
