#pragma once
// The program's window on SDL2: its initial size against the display's usable area, the
// logical width it asks for, borderless fullscreen on its display, and the presentation of the
// game's picture through SDL's renderer (a streaming texture in the picture's own pixel format,
// scaled by the renderer, black borders) with the overlay text laid over it.

#include "host/AreaAverage.h"
#include "host/OverlayPainter.h"
#include "host/Services.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

class Platform;
struct HostSettings;

// The overlay's face: Tahoma at the size of the system's default interface font, 13 pixels to the
// em. Null, with the reason on the trace channel, when the font files are missing; the window
// then draws no overlay texts.
std::unique_ptr<j2me::GlyphFace> openOverlayFace(Platform& platform);

// SDL's offscreen and dummy video drivers run the game where nobody sees it. They are meant for
// tests: without a display the window is refused unless SDL_VIDEODRIVER (`requested`, null or
// empty when not set) asked for a driver, and then SDL used no other.
bool refusesVideoDriver(std::string_view driver, const char* requested);

class SdlWindow final : public Window {
public:
    // The settings give the initial size and the way pictures are scaled; without an overlay face
    // the overlay texts are not drawn.
    SdlWindow(Platform& platform, const HostSettings& settings, std::unique_ptr<j2me::GlyphFace> overlayFace);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool create() override;
    ClientSize clientSize() override;
    void show() override;
    void pumpEvents(WindowEvents& events) override;
    void present(const PictureView& picture, std::string_view overlayText) override;
    void setFullscreen(bool on) override;
    void destroy() override;

    // Draws what present() shows, without showing it yet; false when there is nothing to draw on
    // (no window, an empty or minimized client area). The tests read the frame back from here.
    bool drawFrame(const PictureView& picture, std::string_view overlayText);
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct StreamingTexture {
        SDL_Texture* texture = nullptr;
        int32_t width = 0;
        int32_t height = 0;

        // Made again when the size differs; false when the renderer cannot make it.
        bool ensure(SDL_Renderer* renderer, int32_t w, int32_t h, SDL_BlendMode blend);
        void upload(const uint32_t* pixels) const;
        void release();
    };

    // The windowed place and size kept while fullscreen.
    struct SavedPlacement {
        bool valid = false;
        int x = 0, y = 0, width = 0, height = 0;
        bool maximized = false;
    };

    ClientSize workArea() const;
    void handleWindowEvent(const SDL_WindowEvent& event, WindowEvents& events);
    void handleKeyDown(const SDL_KeyboardEvent& event, WindowEvents& events);
    void reportActivation(WindowEvents& events);
    void drawPicture(ClientSize client, const PictureView& picture);
    void drawOverlay(ClientSize client, std::string_view text);
    void releaseTextures();

    Platform& platform_;
    const HostSettings& settings_;
    std::unique_ptr<OverlayPainter> overlayPainter_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;

    StreamingTexture pictureTexture_;
    StreamingTexture shrunkTexture_;
    AreaAverageShrinker shrinker_;
    std::vector<uint32_t> shrunkPixels_;

    StreamingTexture overlayTexture_;
    std::string overlayDrawnText_;
    ClientSize overlayDrawnArea_;
    bool overlayShown_ = false;

    SavedPlacement savedPlacement_;
    bool hasFocus_ = true;
    bool minimized_ = false;
    bool reportedActive_ = true;
    bool reportedMinimized_ = false;
};

} // namespace j2mehost
