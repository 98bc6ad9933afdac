// Sprite sheets: packs palette-index pictures into one sheet, tallest first, and writes it as an
// indexed PNG with its image set.

#include "tools/datakit/demo/drawing/SpriteSheet.h"

#include "tools/datakit/Errors.h"
#include "tools/datakit/PngWriter.h"

#include <algorithm>

namespace datakit::demo {
namespace {

constexpr int gap = 1;

} // namespace

int SpriteSheet::add(IndexedPicture picture) {
    pictures_.emplace_back(std::move(picture));
    return static_cast<int>(pictures_.size()) - 1;
}

int SpriteSheet::addEmpty() {
    pictures_.emplace_back(std::nullopt);
    return static_cast<int>(pictures_.size()) - 1;
}

Result<void> SpriteSheet::build() {
    // Shelf packing, tallest pictures first (ties in the order added) so that rows waste little.
    // The shared transparent pixel sits at (0, 0); pictures start after it.
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < pictures_.size(); ++k) {
        if (pictures_[k]) {
            order.push_back(k);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures_[a]->height() > pictures_[b]->height();
    });
    placements_.assign(pictures_.size(), Placement{0, 0, 1, 1});
    int x = 1 + gap;
    int y = 0;
    int rowHeight = 1;
    for (std::size_t k : order) {
        int width = pictures_[k]->width();
        int height = pictures_[k]->height();
        TRY_VOID(require(width <= sheetWidth_, "picture wider than its sprite sheet"));
        if (x + width > sheetWidth_) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placements_[k] = {x, y, width, height};
        x += width + gap;
        rowHeight = std::max(rowHeight, height);
    }
    sheet_.emplace(sheetWidth_, y + rowHeight);
    for (std::size_t k : order) {
        sheet_->draw(*pictures_[k], placements_[k].x, placements_[k].y);
    }
    return {};
}

Result<Bytes> SpriteSheet::png() const {
    return encodePng(indexedImage(sheet_->width(), sheet_->height(), sheet_->indices(), palette_));
}

Result<std::vector<FrameValues>>
SpriteSheet::imageSetFrames(const std::vector<std::pair<int, int>>& anchors) const {
    TRY_VOID(require(anchors.size() == placements_.size(), "one anchor per picture"));
    std::vector<FrameValues> frames;
    for (std::size_t k = 0; k < placements_.size(); ++k) {
        const Placement& p = placements_[k];
        frames.push_back({anchors[k].first, anchors[k].second, p.x, p.y, p.width, p.height, 0, 0, 0, 0});
    }
    return frames;
}

} // namespace datakit::demo
