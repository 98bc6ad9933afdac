#include "runtime/sys/freetype/FreeTypeRasteriser.h"

#include "runtime/sys/Files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <vector>

namespace j2me::sys {

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

// The library and the file bytes outlive every face made from them.
struct SharedFiles {
    LibraryHandle library;
    std::vector<uint8_t> regular;
    std::vector<uint8_t> bold;
};

// The Windows text renderer slants a face that has no italic of its own by a quarter of the
// height: x grows by y / 4 above the baseline.
constexpr FT_Matrix syntheticItalic = {1 << 16, (1 << 16) >> 2, 0, 1 << 16};

FT_Face openFaceFrom(FT_Library library, const std::vector<uint8_t>& bytes) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        return nullptr;
    }
    return face;
}

int32_t roundedPixels(FT_Long fontUnits, FT_Fixed scale) {
    return static_cast<int32_t>((FT_MulFix(fontUnits, scale) + 32) >> 6);
}

class FreeTypeFace final : public GlyphFace {
public:
    FreeTypeFace(std::shared_ptr<SharedFiles> files, FT_Face face, int32_t pixelHeight, bool italic)
        : files_(std::move(files)), face_(face), italic_(italic) {
        if (face_ == nullptr) {
            return; // out of memory: the face draws nothing
        }
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(pixelHeight, 1)));
        readMetrics();
        if (italic_) {
            FT_Matrix matrix = syntheticItalic;
            FT_Set_Transform(face_, &matrix, nullptr);
        }
    }
    ~FreeTypeFace() override {
        if (face_ != nullptr) {
            FT_Done_Face(face_);
        }
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    int32_t height() const override { return ascent_ + descent_; }
    int32_t ascent() const override { return ascent_; }

    // The width as the Windows text-extent function gives it: the glyph's hinted advance from its
    // outline (never a stored bitmap's, never the face's device-width table), rounded up to whole
    // pixels. The slant of a synthetic italic leaves the advance as it is.
    int32_t measure(char16_t c) override {
        if (face_ == nullptr ||
            FT_Load_Char(face_, c,
                         FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) != 0) {
            return 0;
        }
        return static_cast<int32_t>((face_->glyph->metrics.horiAdvance + 63) >> 6);
    }

    void draw(char16_t c, uint8_t* canvas, int32_t canvasWidth, int32_t canvasHeight) override {
        if (!load(c)) {
            return;
        }
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
            return;
        }
        copyBitmap(slot->bitmap, slot->bitmap_left, ascent_ - slot->bitmap_top, canvas, canvasWidth,
                   canvasHeight);
    }

private:
    // Ascent and descent as the Windows text metrics give them: the face's Windows ascent and
    // descent scaled to the em height and rounded.
    void readMetrics() {
        const FT_Fixed scale = face_->size->metrics.y_scale;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version != 0xFFFF) {
            ascent_ = roundedPixels(os2->usWinAscent, scale);
            descent_ = roundedPixels(os2->usWinDescent, scale);
        } else {
            ascent_ = roundedPixels(face_->ascender, scale);
            descent_ = roundedPixels(-face_->descender, scale);
        }
    }

    bool load(char16_t c) {
        if (face_ == nullptr) {
            return false;
        }
        FT_Int32 flags = FT_LOAD_TARGET_MONO;
        if (italic_) {
            // A stored bitmap could not be slanted.
            flags |= FT_LOAD_NO_BITMAP;
        }
        return FT_Load_Char(face_, c, flags) == 0;
    }

    static bool inked(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            return (line[column >> 3] & (0x80 >> (column & 7))) != 0;
        }
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            return line[column] > 127;
        }
        return false;
    }

    static void copyBitmap(const FT_Bitmap& bitmap, int32_t left, int32_t top, uint8_t* canvas,
                           int32_t canvasWidth, int32_t canvasHeight) {
        if (bitmap.pitch < 0) {
            return; // bottom-up bitmaps are not produced for these glyphs
        }
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int64_t y = static_cast<int64_t>(top) + row;
            if (y < 0 || y >= canvasHeight) {
                continue;
            }
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int64_t x = static_cast<int64_t>(left) + column;
                if (x >= 0 && x < canvasWidth && inked(bitmap, row, column)) {
                    canvas[y * canvasWidth + x] = 255;
                }
            }
        }
    }

    std::shared_ptr<SharedFiles> files_;
    FT_Face face_;
    bool italic_;
    int32_t ascent_ = 0;
    int32_t descent_ = 0;
};

class FreeTypeRasteriser final : public GlyphRasteriser {
public:
    explicit FreeTypeRasteriser(std::shared_ptr<SharedFiles> files) : files_(std::move(files)) {}

    std::unique_ptr<GlyphFace> openFace(const FaceRequest& request) override {
        const std::vector<uint8_t>& bytes = request.bold ? files_->bold : files_->regular;
        // Both files were opened once already, so this fails only when memory runs out.
        FT_Face face = openFaceFrom(files_->library.get(), bytes);
        return std::make_unique<FreeTypeFace>(files_, face, request.pixelHeight, request.italic);
    }

private:
    std::shared_ptr<SharedFiles> files_;
};

Result<void> readFontFile(FT_Library library, const std::string& path, std::vector<uint8_t>& bytes) {
    Result<std::vector<uint8_t>> read = readWholeFile(path);
    if (!read) {
        return makeError("cannot read font file " + path);
    }
    bytes = std::move(read).value();
    FT_Face face = openFaceFrom(library, bytes);
    if (face == nullptr) {
        return makeError("cannot use font file " + path);
    }
    FT_Done_Face(face);
    return {};
}

} // namespace

Result<std::unique_ptr<GlyphRasteriser>> openFreeTypeRasteriser(const FontFiles& files) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return makeError("cannot start the FreeType library");
    }
    auto shared = std::make_shared<SharedFiles>();
    shared->library.reset(library);
    // The classic TrueType interpreter hints both directions, as the Windows renderer does.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    TRY_VOID(readFontFile(library, files.regular, shared->regular));
    TRY_VOID(readFontFile(library, files.bold, shared->bold));
    return std::unique_ptr<GlyphRasteriser>(std::make_unique<FreeTypeRasteriser>(std::move(shared)));
}

} // namespace j2me::sys
