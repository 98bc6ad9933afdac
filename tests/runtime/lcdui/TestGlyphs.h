#pragma once
// A tiny bitmap face behind the glyph interface, so text pictures do not depend on font files.
// Every glyph is text art with '#' full ink, '+' ink just above the half-intensity threshold
// (128) and '-' just below it (127). The face is 5 rows high with its baseline on row 4.

#include "runtime/sys/GlyphRasteriser.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace j2me::test {

struct TestGlyph {
    int32_t advance;
    std::vector<std::string> rows;
};

inline const std::map<char16_t, TestGlyph>& testGlyphs() {
    static const std::map<char16_t, TestGlyph> glyphs = {
        {u'A', {4, {".#..", "#.#.", "###.", "#.#.", "...."}}},
        {u'i', {2, {"#.", "..", "#.", "#.", ".."}}},
        {u'?', {3, {"##.", "..#", ".#.", "...", ".#."}}},
        {u' ', {2, {}}},
        // Ink past the mask's extra columns: advance 1 + 5 / 2 + 1 gives a mask 4 wide.
        {u'>', {1, {"######", "", "", "", ""}}},
        // The half-intensity threshold.
        {u't', {3, {"+-+", "", "", "", ""}}},
        // Ink on every row of the canvas, also below the cell.
        {u'|', {1, {"#", "#", "#", "#", "#", "#", "#", "#"}}},
        // An advance wider than three em heights.
        {u'W', {1000, {"#"}}},
    };
    return glyphs;
}

struct TestFaceLog {
    std::vector<FaceRequest> opened;
    int32_t draws = 0;
};

class TestFace final : public GlyphFace {
public:
    TestFace(const FaceRequest& request, TestFaceLog* log) : request_(request), log_(log) {}
    int32_t height() const override { return 5; }
    int32_t ascent() const override { return 4; }
    int32_t measure(char16_t c) override {
        auto found = testGlyphs().find(c);
        return found == testGlyphs().end() ? 3 : found->second.advance;
    }
    void draw(char16_t c, uint8_t* canvas, int32_t canvasWidth, int32_t canvasHeight) override {
        if (log_ != nullptr) {
            ++log_->draws;
        }
        auto found = testGlyphs().find(c);
        if (found == testGlyphs().end()) {
            return; // unknown characters take room but show nothing
        }
        // Bold smears one column to the right, as a heavier face would overhang.
        const int32_t smear = request_.bold ? 1 : 0;
        const std::vector<std::string>& rows = found->second.rows;
        for (int32_t y = 0; y < static_cast<int32_t>(rows.size()) && y < canvasHeight; ++y) {
            for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x) {
                const uint8_t value = rows[y][x] == '#'   ? 255
                                      : rows[y][x] == '+' ? 128
                                      : rows[y][x] == '-' ? 127
                                                          : 0;
                for (int32_t s = 0; s <= smear && x + s < canvasWidth; ++s) {
                    canvas[y * canvasWidth + x + s] = std::max(canvas[y * canvasWidth + x + s], value);
                }
            }
        }
    }

private:
    FaceRequest request_;
    TestFaceLog* log_;
};

class TestRasteriser final : public GlyphRasteriser {
public:
    explicit TestRasteriser(TestFaceLog* log = nullptr) : log_(log) {}
    std::unique_ptr<GlyphFace> openFace(const FaceRequest& request) override {
        if (log_ != nullptr) {
            log_->opened.push_back(request);
        }
        return std::make_unique<TestFace>(request, log_);
    }

private:
    TestFaceLog* log_;
};

} // namespace j2me::test
