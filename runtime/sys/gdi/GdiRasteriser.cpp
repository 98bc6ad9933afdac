/*
 * Turns single UTF-16 units into canvas bytes by letting GDI draw them into a bitmap whose memory
 * the program can read. The rasteriser keeps no state and hands out faces. Each face acquires its
 * GDI objects in the constructor and sets ready_ last; measuring and drawing check that flag
 * before they touch the device context. Looking up the selected face name goes through the same
 * font creation as the faces do.
 */
#include "runtime/sys/gdi/GdiRasteriser.h"

#include "runtime/sys/win32/WideText.h"

#include <algorithm>
#include <cstring>
#include <windows.h>

namespace j2me::sys {

namespace {

HFONT createFont(const std::wstring& faceName, int32_t pixelHeight, bool bold, bool italic) {
    // A negative height asks for the em height, the character height without internal leading.
    return CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, faceName.c_str());
}

class GdiFace final : public GlyphFace {
public:
    // The bitmap size follows from the clamped height: a request for 12 gives 36 by 24 pixels, and
    // 0 or less counts as 1, giving 3 by 2. The clamp also keeps 0 from reaching CreateFontW,
    // which would take it as a request for a default height.
    explicit GdiFace(const FaceRequest& request)
        : pixelHeight_(std::max(request.pixelHeight, 1)), width_(3 * pixelHeight_), rows_(2 * pixelHeight_) {
        font_ = createFont(widen(request.faceName), pixelHeight_, request.bold, request.italic);
        dc_ = CreateCompatibleDC(nullptr);
        // createCanvas comes last because it needs dc_.
        if (font_ == nullptr || dc_ == nullptr || !createCanvas()) {
            return; // out of resources: the face measures and draws nothing
        }
        previousFont_ = SelectObject(dc_, font_);
        previousBitmap_ = SelectObject(dc_, bitmap_);
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, RGB(0, 0, 0));
        SetTextColor(dc_, RGB(255, 255, 255));
        SetTextAlign(dc_, TA_LEFT | TA_TOP);
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc_, &metrics) != 0) {
            height_ = metrics.tmHeight;
            ascent_ = metrics.tmAscent;
        }
        ready_ = true;
    }

    ~GdiFace() override {
        if (dc_ != nullptr) {
            // GDI refuses to delete an object that is still selected into a device context, so the
            // original font and bitmap go back first. Both are null when the constructor stopped
            // early.
            if (previousFont_ != nullptr) {
                SelectObject(dc_, previousFont_);
            }
            if (previousBitmap_ != nullptr) {
                SelectObject(dc_, previousBitmap_);
            }
            DeleteDC(dc_);
        }
        if (bitmap_ != nullptr) {
            DeleteObject(bitmap_);
        }
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
    }
    // A copy would release the same GDI handles twice.
    GdiFace(const GdiFace&) = delete;
    GdiFace& operator=(const GdiFace&) = delete;

    int32_t height() const override { return height_; }
    int32_t ascent() const override { return ascent_; }

    int32_t measure(char16_t c) override {
        SIZE extent{};
        const wchar_t unit = static_cast<wchar_t>(c);
        if (!ready_ || GetTextExtentPoint32W(dc_, &unit, 1, &extent) == 0) {
            return 0;
        }
        return extent.cx;
    }

    // Sets inked pixels to 255 and leaves the others as they were, so clearing the canvas is up to
    // the caller. What doesn't fit is cut off: a bitmap 36 wide on a canvas 20 wide copies 20
    // columns.
    void draw(char16_t c, uint8_t* canvas, int32_t canvasWidth, int32_t canvasHeight) override {
        if (!ready_) {
            return;
        }
        // The bitmap is reused, so ink from the previous character has to go first.
        std::memset(bits_, 0, static_cast<std::size_t>(width_) * rows_ * 4);
        const wchar_t unit = static_cast<wchar_t>(c);
        TextOutW(dc_, 0, 0, &unit, 1);
        // GDI may batch drawing calls; without the flush the bits read below could still lack the
        // character.
        GdiFlush();
        const int32_t rows = std::min(canvasHeight, rows_);
        const int32_t columns = std::min(canvasWidth, width_);
        for (int32_t y = 0; y < rows; ++y) {
            const uint8_t* row = bits_ + static_cast<std::ptrdiff_t>(y) * width_ * 4;
            for (int32_t x = 0; x < columns; ++x) {
                // Pixels are blue, green, red, unused; white ink has every channel full.
                if (row[x * 4] > 127) {
                    canvas[static_cast<std::ptrdiff_t>(y) * canvasWidth + x] = 255;
                }
            }
        }
    }

private:
    bool createCanvas() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -rows_; // top-down rows
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel, rows need no padding, so each takes exactly width_ * 4 bytes, as
        // draw assumes.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint8_t*>(bits);
        return bitmap_ != nullptr && bits_ != nullptr;
    }

    // Must stay declared ahead of width_ and rows_, whose initialisers read it.
    int32_t pixelHeight_;
    int32_t width_;
    int32_t rows_;
    HFONT font_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    // Memory that belongs to bitmap_ and goes away with it.
    uint8_t* bits_ = nullptr;
    bool ready_ = false;
    int32_t height_ = 0;
    int32_t ascent_ = 0;
};

class GdiRasteriser final : public GlyphRasteriser {
public:
    std::unique_ptr<GlyphFace> openFace(const FaceRequest& request) override {
        return std::make_unique<GdiFace>(request);
    }
};

} // namespace

std::unique_ptr<GlyphRasteriser> openGdiRasteriser() {
    return std::make_unique<GdiRasteriser>();
}

// Empty when the context, the font or the name query fails.
std::string selectedFaceName(const std::string& requestedFace) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = createFont(widen(requestedFace), 16, false, false);
    std::string name;
    if (dc != nullptr && font != nullptr) {
        HGDIOBJ previous = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        if (GetTextFaceW(dc, LF_FACESIZE, face) > 0) {
            name = narrow(face);
        }
        SelectObject(dc, previous);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    return name;
}

bool addPrivateFontFile(const std::string& path) {
    return AddFontResourceExW(widen(path).c_str(), FR_PRIVATE, nullptr) > 0;
}

} // namespace j2me::sys
