#pragma once
// Small pictures as text art, one character per pixel and one line per row, so a test can state
// a whole expected picture and a failure shows the whole actual one.

#include "runtime/lcdui/Image.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace j2me::test {

using Palette = std::map<char, uint32_t>;

// '.' black, '#' white, and a few colours for images.
inline const Palette& defaultPalette() {
    static const Palette palette = {
        {'.', 0xFF000000u}, {'#', 0xFFFFFFFFu}, {'r', 0xFFFF0000u}, {'g', 0xFF00FF00u},
        {'b', 0xFF0000FFu}, {'y', 0xFFFFFF00u}, {'c', 0xFF00FFFFu}, {'m', 0xFFFF00FFu},
        {'w', 0xFF808080u}, {'_', 0x00000000u}, {'h', 0x80FFFFFFu},
    };
    return palette;
}

// The rows of the art; a leading line break (from a raw string literal) is ignored.
inline std::vector<std::string> artRows(std::string_view art) {
    if (!art.empty() && art.front() == '\n') {
        art.remove_prefix(1);
    }
    std::vector<std::string> rows;
    while (!art.empty()) {
        const std::size_t end = art.find('\n');
        rows.emplace_back(art.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        art.remove_prefix(end + 1);
    }
    return rows;
}

// An image made from art; `mutableImage` decides whether it can be drawn into.
inline Ref<Image> imageFromArt(std::string_view art, bool hasAlpha = false, bool mutableImage = true,
                               const Palette& palette = defaultPalette()) {
    const std::vector<std::string> rows = artRows(art);
    Ref<Image> image = make<Image>();
    image->height = static_cast<int32_t>(rows.size());
    image->width = static_cast<int32_t>(rows.front().size());
    image->mutableImage = mutableImage;
    image->hasAlpha = hasAlpha;
    for (const std::string& row : rows) {
        for (char c : row) {
            image->pixels.push_back(palette.at(c));
        }
    }
    return image;
}

// A mutable image of one colour.
inline Ref<Image> blankImage(int32_t width, int32_t height, uint32_t color = 0xFF000000u) {
    Ref<Image> image = Image::createImage(width, height);
    std::fill(image->pixels.begin(), image->pixels.end(), color);
    image->pixelsChanged(color >> 24 == 0xFF);
    return image;
}

// The picture as art with a leading line break; a pixel outside the palette shows as '?'.
inline std::string artOf(const Image& image, const Palette& palette = defaultPalette()) {
    std::map<uint32_t, char> names;
    for (const auto& [name, color] : palette) {
        names.emplace(color, name);
    }
    std::string art;
    for (int32_t y = 0; y < image.height; ++y) {
        art += '\n';
        for (int32_t x = 0; x < image.width; ++x) {
            auto found = names.find(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
            art += found == names.end() ? '?' : found->second;
        }
    }
    return art;
}

} // namespace j2me::test
