/*
 * Puts the game's picture and the overlay text on an SDL window and turns SDL's events into
 * WindowEvents calls. create() must succeed before anything can be drawn, and the window stays
 * hidden until show(). drawFrame() clears to black, draws the picture and lays the text over it;
 * present() then shows the result. Textures are kept between frames and made again when a size
 * changes or the renderer loses them. destroy() undoes create(), including one that failed
 * halfway.
 */
#include "host/sdl/SdlWindow.h"

#include "host/Platform.h"
#include "host/Settings.h"
#include "host/WindowEvents.h"
#include "host/WindowShape.h"
#include "host/sdl/SdlKeys.h"
#include "runtime/sys/SystemFonts.h"

#include <limits>

namespace j2mehost {

namespace {

constexpr const char* windowTitle = "Veyra+";
// The overlay text keeps this distance from every edge of the client area.
constexpr int32_t overlayMargin = 8;

bool sameSize(ClientSize a, ClientSize b) {
    return a.width == b.width && a.height == b.height;
}

} // namespace

bool refusesVideoDriver(std::string_view driver, const char* requested) {
    if (requested != nullptr && requested[0] != '\0') {
        return false;
    }
    // "evdev" is the dummy driver reading the console's input devices.
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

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
    // The face keeps what it needs of the rasteriser alive.
    return rasteriser->openFace(request);
}

// Keeps the texture while the size fits, so the usual frame costs only an upload. The blend mode
// is applied only on creation, so a given texture must be asked for with the same mode every time.
// After a failure the texture is null, and the next call tries again.
bool SdlWindow::StreamingTexture::ensure(SDL_Renderer* renderer, int32_t w, int32_t h, SDL_BlendMode blend) {
    if (texture != nullptr && width == w && height == h) {
        return true;
    }
    release();
    // The pictures' 0xAARRGGBB words are this format as they stand: uploads are plain copies.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(texture, blend);
    width = w;
    height = h;
    return true;
}

void SdlWindow::StreamingTexture::upload(const uint32_t* pixels) const {
    // The last argument is the row length in bytes without padding, so a width of 240 gives 960.
    // The caller's rows must follow one another directly and match the size last passed to
    // ensure().
    SDL_UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(uint32_t)));
}

void SdlWindow::StreamingTexture::release() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    texture = nullptr;
    width = 0;
    height = 0;
}

SdlWindow::SdlWindow(Platform& platform, const HostSettings& settings,
                     std::unique_ptr<j2me::GlyphFace> overlayFace)
    : platform_(platform), settings_(settings) {
    if (overlayFace) {
        overlayPainter_ = std::make_unique<OverlayPainter>(std::move(overlayFace));
    }
}

SdlWindow::~SdlWindow() {
    destroy();
}

// The display's usable area stands for the work area; without one nothing limits the size.
ClientSize SdlWindow::workArea() const {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) == 0 || SDL_GetDisplayBounds(0, &area) == 0) {
        return {area.w, area.h};
    }
    return {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
}

bool SdlWindow::create() {
    if (window_ != nullptr) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        platform_.debugOutput(std::string("no video: ") + SDL_GetError() + "\n");
        return false;
    }
    // Set before the steps that can still fail, so that destroy() gives the video start back on
    // those paths too.
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && refusesVideoDriver(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        platform_.debugOutput(std::string("no window: no display was found (SDL offers only its '") + driver +
                              "' driver, which shows nothing; set SDL_VIDEODRIVER to use it)\n");
        destroy();
        return false;
    }
    // The pacer decides when frames are shown; a fullscreen window stays when another has focus.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const ClientSize size = initialClientSize(settings_.width, settings_.windowScale, workArea());
    window_ = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width,
                               size.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    // If SDL's own choice of renderer fails, the software renderer is tried before giving up. A
    // window that could not be made leaves renderer_ null, so the single check below covers both
    // failures.
    if (window_ != nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer_ == nullptr) {
        platform_.debugOutput(std::string("no window: ") + SDL_GetError() + "\n");
        destroy();
        return false;
    }
    return true;
}

ClientSize SdlWindow::clientSize() {
    ClientSize size;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &size.width, &size.height);
    }
    return size;
}

void SdlWindow::show() {
    if (window_ == nullptr) {
        return;
    }
    // SDL's sizes are client sizes: the window manager puts its frame around them, so the frame
    // around the smallest client area is the smallest outer size whatever its thickness.
    SDL_SetWindowMinimumSize(window_, minimumClientSize.width, minimumClientSize.height);
    SDL_ShowWindow(window_);
}

// SDL reports focus and minimising as separate events, and one may repeat what is already known.
// Comparing with the pair last reported passes on real changes only: both pairs start as focused
// and not minimised, so a first focus gain calls nothing.
void SdlWindow::reportActivation(WindowEvents& events) {
    if (hasFocus_ == reportedActive_ && minimized_ == reportedMinimized_) {
        return;
    }
    reportedActive_ = hasFocus_;
    reportedMinimized_ = minimized_;
    events.activationChanged(hasFocus_, minimized_);
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& event, WindowEvents& events) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        events.closeRequested();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        hasFocus_ = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        reportActivation(events);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimized_ = event.event == SDL_WINDOWEVENT_MINIMIZED;
        reportActivation(events);
        break;
    // SDL sends this event for size changes made by the user and by the program alike, so a size
    // changed by setFullscreen() reaches resized() too.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        events.resized();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        events.paintRequested();
        break;
    default:
        break;
    }
}

void SdlWindow::handleKeyDown(const SDL_KeyboardEvent& event, WindowEvents& events) {
    const int32_t key = virtualKeyFromSdl(event.keysym.sym, event.keysym.scancode);
    // Keys without a virtual-key number are dropped here and likewise on release, so neither half
    // is reported.
    if (key == 0) {
        return;
    }
    const bool altHeld = (event.keysym.mod & KMOD_ALT) != 0;
    const bool repeat = event.repeat != 0;
    if (routeKeyDown(key, altHeld) == KeyRoute::System) {
        events.systemKeyDown(key, altHeld, repeat);
    } else {
        events.keyDown(key, repeat);
    }
}

void SdlWindow::pumpEvents(WindowEvents& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            events.quitReceived();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window, events);
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key, events);
            break;
        case SDL_KEYUP:
            if (int32_t key = virtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode); key != 0) {
                events.keyUp(key);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures' contents are gone; they are filled again at the next frame.
            releaseTextures();
            break;
        default:
            break;
        }
    }
}

void SdlWindow::drawPicture(ClientSize client, const PictureView& picture) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    const HostSettings& settings = settings_;
    const PicturePlacement place =
        placePicture(client, picture.width, picture.height, settings.integerScale, settings.smooth);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    if (settings.smooth && place.scale < 1) {
        // The renderer's filters sample a few source pixels per target pixel and would drop the
        // rest; a soft shrink averages each target pixel's whole area instead.
        if (!shrunkTexture_.ensure(renderer_, place.width, place.height, SDL_BLENDMODE_NONE)) {
            return;
        }
        // One word per target pixel, in rows without gaps as upload() expects: a place of 120 by
        // 160 needs 19200. The buffer is a member so that its memory is reused from frame to
        // frame.
        shrunkPixels_.resize(static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height));
        shrinker_.shrink(picture.pixels, picture.width, picture.height, shrunkPixels_.data(), place.width,
                         place.height);
        shrunkTexture_.upload(shrunkPixels_.data());
        SDL_RenderCopy(renderer_, shrunkTexture_.texture, nullptr, &target);
        return;
    }
    if (!pictureTexture_.ensure(renderer_, picture.width, picture.height, SDL_BLENDMODE_NONE)) {
        return;
    }
    pictureTexture_.upload(picture.pixels);
    // Set on every frame because the texture outlives a change of the smooth setting and would
    // otherwise keep the old filter.
    SDL_SetTextureScaleMode(pictureTexture_.texture,
                            settings.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, pictureTexture_.texture, nullptr, &target);
}

void SdlWindow::drawOverlay(ClientSize client, std::string_view text) {
    if (!overlayPainter_) {
        return;
    }
    if (text.empty()) {
        return;
    }
    // The margin comes off both sides: a client area of 240 by 320 leaves 224 by 304 for the text.
    const ClientSize area{client.width - 2 * overlayMargin, client.height - 2 * overlayMargin};
    // The text changes a few times a second at most; its picture is made only then.
    if (text != overlayDrawnText_ || !sameSize(area, overlayDrawnArea_) ||
        overlayTexture_.texture == nullptr) {
        // A null texture also leads here, which is how the text is painted again after
        // releaseTextures() although text and area are unchanged. If the texture cannot be made it
        // stays null, so the next frame tries again.
        overlayDrawnText_ = text;
        overlayDrawnArea_ = area;
        const OverlayPicture picture = overlayPainter_->paint(text, area.width, area.height);
        // The flag is needed besides the texture because an older texture can still exist when the
        // new picture is empty; that one must not be shown.
        overlayShown_ = picture.width > 0 &&
                        overlayTexture_.ensure(renderer_, picture.width, picture.height, SDL_BLENDMODE_BLEND);
        if (overlayShown_) {
            overlayTexture_.upload(picture.pixels.data());
        }
    }
    if (overlayShown_) {
        const SDL_Rect target{overlayMargin, overlayMargin, overlayTexture_.width, overlayTexture_.height};
        SDL_RenderCopy(renderer_, overlayTexture_.texture, nullptr, &target);
    }
}

bool SdlWindow::drawFrame(const PictureView& picture, std::string_view overlayText) {
    // The renderer is tested first: it exists only together with its window, so window_ can be
    // used once that test passes.
    if (renderer_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
        return false;
    }
    ClientSize client;
    if (SDL_GetRendererOutputSize(renderer_, &client.width, &client.height) != 0 || client.width <= 0 ||
        client.height <= 0) {
        return false;
    }
    // SDL does not promise that the last frame's contents survive a present, so the whole area is
    // cleared; this also gives the black borders.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawPicture(client, picture);
    drawOverlay(client, overlayText);
    return true;
}

void SdlWindow::present(const PictureView& picture, std::string_view overlayText) {
    if (drawFrame(picture, overlayText)) {
        SDL_RenderPresent(renderer_);
    }
}

void SdlWindow::setFullscreen(bool on) {
    if (window_ != nullptr) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        // SDL's desktop fullscreen value includes the ordinary fullscreen bit, so testing for any
        // shared bit catches both kinds.
        const bool fullscreenNow = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (on) {
            // Entering twice keeps the windowed place from the first time.
            if (!fullscreenNow) {
                savedPlacement_.valid = true;
                savedPlacement_.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
                SDL_GetWindowPosition(window_, &savedPlacement_.x, &savedPlacement_.y);
                SDL_GetWindowSize(window_, &savedPlacement_.width, &savedPlacement_.height);
            }
            // Borderless over the whole display the window is on; a failure leaves it as it was.
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Fullscreen must end first, since the saved size and position describe the windowed
            // state. A window that was maximised is maximised again instead of getting its saved
            // numbers, which would only make an ordinary window of that size.
            SDL_SetWindowFullscreen(window_, 0);
            if (savedPlacement_.valid && savedPlacement_.maximized) {
                SDL_MaximizeWindow(window_);
            } else if (savedPlacement_.valid) {
                SDL_SetWindowSize(window_, savedPlacement_.width, savedPlacement_.height);
                SDL_SetWindowPosition(window_, savedPlacement_.x, savedPlacement_.y);
            }
        }
    }
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

void SdlWindow::releaseTextures() {
    pictureTexture_.release();
    shrunkTexture_.release();
    overlayTexture_.release();
    overlayShown_ = false;
}

// The order matters: SDL frees a renderer's textures along with it, so they must be released while
// the renderer still exists; the window follows, and the video subsystem goes last. Each handle is
// cleared, so a second call, such as the destructor's after an explicit destroy(), does nothing
// more, and create() can start afresh.
void SdlWindow::destroy() {
    releaseTextures();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

} // namespace j2mehost
