// The picture painter: shapes as point tests, painted anti-aliased into ARGB pictures or by pixel
// centres into palette-index pictures.

#include "tools/datakit/demo/drawing/Picture.h"

#include <algorithm>
#include <cmath>

namespace datakit::demo {
namespace {

// Sixteen samples per pixel, so partial coverage comes in steps of 1/16.
constexpr int samplesPerAxis = 4;

Box merged(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Half open: x1 and y1 are the first column and row not to be painted.
struct PixelRange {
    int x0, y0, x1, y1;
};

PixelRange pixelsUnder(const Box& box, int width, int height) {
    return {std::max(0, static_cast<int>(std::floor(box.left))),
            std::max(0, static_cast<int>(std::floor(box.top))),
            std::min(width, static_cast<int>(std::ceil(box.right)) + 1),
            std::min(height, static_cast<int>(std::ceil(box.bottom)) + 1)};
}

} // namespace

Shape circle(double cx, double cy, double radius) {
    return ellipse(cx, cy, radius, radius);
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    return {{cx - rx, cy - ry, cx + rx, cy + ry}, [=](double x, double y) {
                double u = (x - cx) / rx;
                double v = (y - cy) / ry;
                return u * u + v * v <= 1.0;
            }};
}

// A circle contains its own edge, so points exactly at the inner radius belong to the hole.
Shape ring(double cx, double cy, double inner, double outer) {
    return subtract(circle(cx, cy, outer), circle(cx, cy, inner));
}

Shape rectangle(double left, double top, double width, double height) {
    return {{left, top, left + width, top + height}, [=](double x, double y) {
                // The right and bottom edges are excluded, so rectangles laid side by side share
                // no point.
                return x >= left && x < left + width && y >= top && y < top + height;
            }};
}

Shape roundedRectangle(double left, double top, double width, double height, double radius) {
    return {{left, top, left + width, top + height}, [=](double x, double y) {
                if (x < left || x >= left + width || y < top || y >= top + height) {
                    return false;
                }
                // The nearest point of the rectangle shrunk by the radius; only near a corner can
                // it be further away than the radius. For a 10 × 10 square at 0 with radius 3, (1,
                // 1) is measured from (3, 3) and 8 <= 9 keeps it, while (0.5, 0.5) gives 12.5 and
                // is cut off. The radius must not exceed half of either side, since clamp needs
                // its lower limit not above its upper one.
                double cx = std::clamp(x, left + radius, left + width - radius);
                double cy = std::clamp(y, top + radius, top + height - radius);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            }};
}

Shape polygon(std::vector<std::pair<double, double>> points) {
    // Starts inside out, so the first point replaces all four sides.
    Box box{1e9, 1e9, -1e9, -1e9};
    for (auto [x, y] : points) {
        box = merged(box, {x, y, x, y});
    }
    return {box, [points = std::move(points)](double x, double y) {
                bool inside = false;
                // j trails i by one and begins at the last point, which closes the polygon. With
                // no points its start value wraps round, but the loop never runs.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    auto [xi, yi] = points[i];
                    auto [xj, yj] = points[j];
                    // Counts the edges crossed by a ray going right from the point. The first test
                    // is true only when the ends lie on different sides of y, so horizontal edges
                    // never reach the division, and a vertex at height y is not counted twice
                    // where the outline passes through it.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                        inside = !inside;
                    }
                }
                return inside;
            }};
}

Shape unite(Shape a, Shape b) {
    Box box = merged(a.bounds, b.bounds);
    return {box, [a = std::move(a.contains), b = std::move(b.contains)](double x, double y) {
                return a(x, y) || b(x, y);
            }};
}

Shape subtract(Shape a, Shape b) {
    // Taking away can only shrink the first shape, so its bounds still hold.
    Box box = a.bounds;
    return {box, [a = std::move(a.contains), b = std::move(b.contains)](double x, double y) {
                return a(x, y) && !b(x, y);
            }};
}

Shape intersect(Shape a, Shape b) {
    // For shapes that lie apart this box is inside out; the point test still rejects everything.
    Box box{std::max(a.bounds.left, b.bounds.left), std::max(a.bounds.top, b.bounds.top),
            std::min(a.bounds.right, b.bounds.right), std::min(a.bounds.bottom, b.bounds.bottom)};
    return {box, [a = std::move(a.contains), b = std::move(b.contains)](double x, double y) {
                return a(x, y) && b(x, y);
            }};
}

uint32_t mix(uint32_t from, uint32_t to, double t) {
    // Keeps each channel between its two ends, so none can spill into the next when shifted into
    // place.
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double a = (from >> shift) & 0xFF;
        double b = (to >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

Picture::Picture(int width, int height, uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

void Picture::blend(int x, int y, uint32_t colour, double coverage) {
    // Callers may pass positions outside the picture; they are ignored.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) {
        return;
    }
    uint32_t& target = pixels_[static_cast<std::size_t>(y) * width_ + x];
    double sourceAlpha = ((colour >> 24) / 255.0) * std::min(coverage, 1.0);
    double targetAlpha = (target >> 24) / 255.0;
    // Source over target: the target shows through only by what the source leaves uncovered.
    double outAlpha = sourceAlpha + targetAlpha * (1 - sourceAlpha);
    // A fully clear colour on a clear pixel would divide by zero below.
    if (outAlpha <= 0) {
        target = 0;
        return;
    }
    uint32_t result = static_cast<uint32_t>(std::lround(outAlpha * 255)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        double s = (colour >> shift) & 0xFF;
        double t = (target >> shift) & 0xFF;
        // Colours are stored unmultiplied, so they are weighted by alpha and divided by the
        // result's alpha. Opaque red at half coverage on a clear pixel stays 255 red with alpha
        // 128, with no dark fringe from the hidden black.
        double value = (s * sourceAlpha + t * targetAlpha * (1 - sourceAlpha)) / outAlpha;
        result |= static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
    }
    target = result;
}

// The shape is first tested at the pixel corners and centres (a grid of half a pixel); a pixel
// whose five points agree is taken as wholly inside or outside, and only the others are sampled
// 4 × 4. Parts of a shape thinner than half a pixel may be missed; the pictures have none.
void Picture::paint(const Shape& shape, const std::function<uint32_t(double x, double y)>& colour) {
    PixelRange range = pixelsUnder(shape.bounds, width_, height_);
    // One more corner than pixels in each direction: 10 pixels have 11 corners. Testing them once
    // up front spares neighbouring pixels from repeating the shape's test.
    int columns = range.x1 - range.x0 + 1;
    std::vector<uint8_t> corners;
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            corners.push_back(shape.contains(x, y) ? 1 : 0);
        }
    }
    auto corner = [&](int x, int y) {
        return corners[static_cast<std::size_t>(y - range.y0) * columns + (x - range.x0)];
    };
    for (int y = range.y0; y < range.y1; ++y) {
        for (int x = range.x0; x < range.x1; ++x) {
            int points = corner(x, y) + corner(x + 1, y) + corner(x, y + 1) + corner(x + 1, y + 1) +
                         (shape.contains(x + 0.5, y + 0.5) ? 1 : 0);
            if (points == 0) {
                continue;
            }
            int inside = samplesPerAxis * samplesPerAxis;
            if (points != 5) {
                inside = 0;
                for (int sy = 0; sy < samplesPerAxis; ++sy) {
                    for (int sx = 0; sx < samplesPerAxis; ++sx) {
                        inside +=
                            shape.contains(x + (sx + 0.5) / samplesPerAxis, y + (sy + 0.5) / samplesPerAxis)
                                ? 1
                                : 0;
                    }
                }
            }
            // A shape may touch a corner yet miss all the samples; such a pixel is left alone and
            // its colour is not asked for.
            if (inside != 0) {
                blend(x, y, colour(x + 0.5, y + 0.5), inside / double(samplesPerAxis * samplesPerAxis));
            }
        }
    }
}

void Picture::paint(const Shape& shape, uint32_t colour) {
    paint(shape, [colour](double, double) { return colour; });
}

void IndexedPicture::set(int x, int y, uint8_t index) {
    // Clipping here lets paint and draw run over the edges. Index 0 is accepted, and makes a pixel
    // transparent again.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        indices_[static_cast<std::size_t>(y) * width_ + x] = index;
    }
}

void IndexedPicture::paint(const Shape& shape, const std::function<uint8_t(double x, double y)>& index) {
    PixelRange range = pixelsUnder(shape.bounds, width_, height_);
    for (int y = range.y0; y < range.y1; ++y) {
        for (int x = range.x0; x < range.x1; ++x) {
            // Palette indices cannot be blended, so a pixel is either taken whole or not at all.
            if (shape.contains(x + 0.5, y + 0.5)) {
                set(x, y, index(x + 0.5, y + 0.5));
            }
        }
    }
}

void IndexedPicture::paint(const Shape& shape, uint8_t index) {
    paint(shape, [index](double, double) { return index; });
}

void IndexedPicture::draw(const IndexedPicture& other, int x0, int y0) {
    for (int y = 0; y < other.height_; ++y) {
        for (int x = 0; x < other.width_; ++x) {
            if (other.at(x, y) != 0) {
                set(x0 + x, y0 + y, other.at(x, y));
            }
        }
    }
}

void IndexedPicture::outline(uint8_t index) {
    // Neighbours are looked up in a copy, since outline pixels written to the live picture would
    // count as painted and spread the outline onwards to the right and down.
    std::vector<uint8_t> before = indices_;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (before[static_cast<std::size_t>(y) * width_ + x] != 0) {
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    int nx = x + dx;
                    int ny = y + dy;
                    // The range test must come first, as it guards the lookup for pixels at the
                    // picture's edge.
                    touches = nx >= 0 && ny >= 0 && nx < width_ && ny < height_ &&
                              before[static_cast<std::size_t>(ny) * width_ + nx] != 0;
                }
            }
            if (touches) {
                indices_[static_cast<std::size_t>(y) * width_ + x] = index;
            }
        }
    }
}

} // namespace datakit::demo
