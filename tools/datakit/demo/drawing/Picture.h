#pragma once
// A small deterministic painter for the demo pictures: shapes are point tests in pixel
// coordinates, painted either anti-aliased into ARGB pictures (4 × 4 samples per pixel) or by
// their pixel centres into palette-index pictures for sprite sheets. Everything is plain double
// arithmetic without fused operations, so every machine paints the same pixels.

#include <cstdint>
#include <functional>
#include <vector>

namespace datakit::demo {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Shape {
    Box bounds;
    std::function<bool(double x, double y)> contains;
};

Shape circle(double cx, double cy, double radius);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape ring(double cx, double cy, double inner, double outer);
Shape rectangle(double left, double top, double width, double height);
Shape roundedRectangle(double left, double top, double width, double height, double radius);
// Any simple or self-crossing polygon (even-odd rule).
Shape polygon(std::vector<std::pair<double, double>> points);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);

// 0xAARRGGBB pixels, colour not premultiplied.
class Picture {
public:
    Picture(int width, int height, uint32_t background = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    // Paints the shape with a colour that may vary by position, blending by coverage.
    void paint(const Shape& shape, const std::function<uint32_t(double x, double y)>& colour);
    void paint(const Shape& shape, uint32_t colour);
    void blend(int x, int y, uint32_t colour, double coverage);

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

// Palette indices, one byte per pixel; index 0 is the transparent entry of every sheet.
class IndexedPicture {
public:
    IndexedPicture(int width, int height)
        : width_(width), height_(height), indices_(static_cast<std::size_t>(width) * height, 0) {}
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& indices() const { return indices_; }
    uint8_t at(int x, int y) const { return indices_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, uint8_t index);

    void paint(const Shape& shape, const std::function<uint8_t(double x, double y)>& index);
    void paint(const Shape& shape, uint8_t index);
    // Copies the non-zero pixels of another picture to (x, y).
    void draw(const IndexedPicture& other, int x, int y);
    // Surrounds every painted pixel with `index` where the picture is still transparent (the
    // eight neighbours).
    void outline(uint8_t index);

private:
    int width_;
    int height_;
    std::vector<uint8_t> indices_;
};

// Linear blend of two colours, channel by channel, t from 0 to 1.
uint32_t mix(uint32_t from, uint32_t to, double t);

} // namespace datakit::demo
