#pragma once
// Packs palette-index pictures into one sheet, in rows, tallest first, and
// writes the sheet as an indexed PNG. Pictures without pixels all share one transparent pixel,
// because a sprite region needs a size of at least 1 × 1.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/demo/drawing/Picture.h"

#include <optional>
#include <vector>

namespace datakit::demo {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

class SpriteSheet {
public:
    SpriteSheet(std::vector<uint32_t> palette, int sheetWidth)
        : palette_(std::move(palette)), sheetWidth_(sheetWidth) {}

    // Adds a picture; returns its number (0 for the first).
    int add(IndexedPicture picture);
    // Adds a picture with no pixels.
    int addEmpty();

    // Lays the pictures out and paints the sheet.
    Result<void> build();
    const std::vector<Placement>& placements() const { return placements_; }
    const IndexedPicture& sheet() const { return *sheet_; }
    Result<Bytes> png() const;
    const std::vector<uint32_t>& palette() const { return palette_; }

    // Frame values for a sprite image set: the anchor offsets given per picture, then the
    // picture's region, then four zeros.
    Result<std::vector<FrameValues>> imageSetFrames(const std::vector<std::pair<int, int>>& anchors) const;

private:
    std::vector<uint32_t> palette_;
    int sheetWidth_;
    std::vector<std::optional<IndexedPicture>> pictures_;
    std::vector<Placement> placements_;
    std::optional<IndexedPicture> sheet_;
};

} // namespace datakit::demo
