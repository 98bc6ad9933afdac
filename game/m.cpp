/*
 * Gathers the bracketed points of a bank's frames once, then draws them as triangles whenever a
 * frame is shown. The static a(bank, ...) builds the overlay and gives each frame a mesh number in
 * a_Ac; the drawing method looks that number up in a_AAi and sends the triangles to the canvas.
 * Points are stored untransformed and mirrored or flipped only while being unpacked, so one mesh
 * serves those transforms.
 */
#include "game/m.h"

#include "game/format/Markers.h"
#include "game/g.h"
#include "game/s.h"
#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

namespace {

constexpr int32_t stripEndBit = 0x40000000;

m::Markers noMarkers() {
    return {-1, -1, -1};
}

// The index (in part order) of the first of `count` parts that shows `image`, or -1.
int32_t firstPartShowing(const Arr<int32_t>& parts, int32_t count, int32_t image) {
    for (int32_t part = 0; part < count; ++part) {
        // Each part takes four ints, with the image first and x and y next, so part 3 starts at
        // index 12.
        if (parts[part * 4] == image) {
            return part;
        }
    }
    return -1;
}

// The points of the parts strictly between the two marker parts; two spare zero entries follow
// them, which the drawing never reads as points.
Arr<int32_t> meshBetween(const Arr<int32_t>& parts, int32_t from, int32_t to, int32_t stripMarker) {
    // Markers at parts 2 and 6 give three points, parts 3 to 5; neighbouring markers give none.
    int32_t points = to - from - 1;
    Arr<int32_t> mesh = newArray<int32_t>(points + 2);
    for (int32_t k = 0; k < points; ++k) {
        int32_t at = (from + 1 + k) * 4;
        // Masking keeps a negative y from spilling into the x bits: x = 3, y = -2 packs as 98304 |
        // 32766 = 131070.
        int32_t point = ishl(parts[at + 1] & 0x7FFF, 15) | (parts[at + 2] & 0x7FFF);
        if (parts[at] == stripMarker) {
            point |= stripEndBit;
        }
        mesh[k] = point;
    }
    return mesh;
}

} // namespace

m::Markers m::markersOfKind(int32_t kind) {
    format::markers::Mesh mesh = format::markers::meshOfKind(kind);
    if (mesh.start < 0) {
        return noMarkers();
    }
    return {mesh.start, mesh.end, mesh.stripEnd};
}

Ref<m> m::a(Ref<::j2me::g> bank, int32_t start, int32_t end, int32_t stripMarker) {
    trace("m.a(Lg;III)Lm;");
    Ref<m> overlay = make<m>();
    overlay->a_s = static_cast<int16_t>(start);
    overlay->b_ = static_cast<int16_t>(end);
    int32_t frames = bank->b();
    overlay->a_Ac = newArray<char16_t>(frames);
    // Slot 0 stays empty, which lets the zeros of a new a_Ac mean that a frame has no mesh.
    overlay->a_AAi = newArray<Arr<int32_t>>(1);
    int32_t mostParts = 0;
    for (int32_t frame = 0; frame < frames; ++frame) {
        // The entry after a frame's own bounds its parts, so the table needs one entry more than
        // there are frames. Starts of 0, 3 and 8 make the largest frame five parts, a buffer of 20
        // ints.
        mostParts = std::max(mostParts, bank->frameFirstPart[frame + 1] - bank->frameFirstPart[frame]);
    }
    Arr<int32_t> parts = newArray<int32_t>(mostParts * 4);
    for (int32_t frame = 0; frame < frames; ++frame) {
        int32_t count = bank->a(frame, 0, parts);
        int32_t startPart = firstPartShowing(parts, count, start);
        int32_t endPart = firstPartShowing(parts, count, end);
        if (startPart < 0 || endPart < 0) {
            continue;
        }
        // A frame may list its end marker first: the points are the parts between the two.
        int32_t from = std::min(startPart, endPart);
        int32_t to = std::max(startPart, endPart);
        overlay->a_AAi = a(overlay->a_AAi);
        // The list was just grown by one, so the first mesh found gets number 1.
        int32_t number = overlay->a_AAi->length - 1;
        overlay->a_AAi[number] = meshBetween(parts, from, to, stripMarker);
        overlay->a_Ac[frame] = static_cast<char16_t>(number);
    }
    return overlay;
}

void m::a(Ref<Graphics> graphics, Ref<::j2me::s> canvas, int32_t frame, int32_t x, int32_t y, int32_t t,
          int32_t colour) {
    trace("m.a(Ljavax/microedition/lcdui/Graphics;Ls;IIIII)V");
    int32_t number = a_Ac[frame];
    if (number == 0) {
        return;
    }
    Arr<int32_t> mesh = a_AAi[number];
    int32_t points = mesh->length - 2;
    if (points < 3) {
        return;
    }
    graphics->setColor(colour & 0xFFFFFF);
    int32_t alpha = ishr(colour, 24);
    int32_t firstX = a(mesh[0], t), firstY = b(mesh[0], t);
    int32_t secondX = a(mesh[1], t), secondY = b(mesh[1], t);
    int32_t k = 2;
    while (k < points) {
        int32_t point = mesh[k];
        int32_t thirdX = a(point, t), thirdY = b(point, t);
        canvas->a(graphics, x + firstX, y + firstY, x + secondX, y + secondY, x + thirdX, y + thirdY, alpha);
        // Within a strip each new point forms a triangle with the two before it: 0-1-2, then
        // 1-2-3. The end bit is tested only on a triangle's third point, so it has no effect on
        // the first two points of a strip.
        if ((point & stripEndBit) == 0) {
            firstX = secondX;
            firstY = secondY;
            secondX = thirdX;
            secondY = thirdY;
            ++k;
            continue;
        }
        // The strip ends here: the next two points start a new one.
        if (k + 2 >= points) {
            break;
        }
        firstX = a(mesh[k + 1], t);
        firstY = b(mesh[k + 1], t);
        secondX = a(mesh[k + 2], t);
        secondY = b(mesh[k + 2], t);
        // With seven points and a strip ending at k = 3, points 4 and 5 open the next strip and k
        // becomes 6, its third point.
        k += 3;
    }
}

Arr<Arr<int32_t>> m::a(Arr<Arr<int32_t>> meshes) {
    trace("m.a([[I)[[I");
    Arr<Arr<int32_t>> grown = newArray<Arr<int32_t>>(meshes->length + 1);
    for (int32_t k = 0; k < meshes->length; ++k) {
        grown[k] = meshes[k];
    }
    return grown;
}

int32_t m::a(int32_t point, int32_t t) {
    trace("m.a(II)I");
    if ((t & 4) != 0) {
        return 0;
    }
    // Multiplying by 4 pushes the strip bit out and brings the sign of x to the top, so 131070
    // gives back 3.
    int32_t x = ishr(imul(point, 4), 17);
    return (t & 2) != 0 ? -x : x;
}

int32_t m::b(int32_t point, int32_t t) {
    trace("m.b(II)I");
    if ((t & 4) != 0) {
        return 0;
    }
    // The left shift drops x and the strip bit, and the right shift restores the sign: 131070
    // gives back -2.
    int32_t y = ishr(ishl(point, 17), 17);
    return (t & 1) != 0 ? -y : y;
}

void m::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
