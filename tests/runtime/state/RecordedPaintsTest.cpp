// The recorded paints through the snapshot codec: what the next in-between picture is drawn from
// comes back (every kind of mark and shape, the objects they name shared as in the graph, a tile
// buffer's unchanged copy as the buffer itself), a damaged part fails before anything changes, and
// a snapshot of the version before reads without paints.
#include "runtime/state/RecordedPaints.h"

#include "runtime/lang/String.h"

#include <gtest/gtest.h>

#include <cstring>

namespace j2me {
namespace {

// The roots of a game that holds a tile buffer and an actor, and the paints.
struct PaintRoots {
    Ref<Image> buffer;
    Ref<Object> actor;
    RecordingState paints;
    bool withPaints = true; // false: a walk of the version before, which had none

    // One walk serves both directions: the codec writes the members or fills them. The sequence of
    // calls is the layout of the snapshot, so changing it breaks reading what was written before.
    void walk(StateCodec& codec) {
        codec.value(buffer);
        codec.value(actor);
        if (withPaints) {
            walkRecordedPaints(codec, paints);
        }
    }
};

Ref<Image> picture(int32_t width, int32_t height, uint32_t seed) {
    Ref<Image> image = Image::createImage(width, height);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        // Opaque pixels that depend on seed and position, so different seeds give pictures that
        // can be told apart. Unsigned overflow is intended: seed 1 gives 0xFF3779B1 for the first
        // pixel.
        image->pixels[i] = 0xFF000000u | (seed * 2654435761u + uint32_t(i) * 40503u);
    }
    return image;
}

FrameMark mark(MarkKind kind, int32_t index, const Ref<Object>& actor, int32_t x, int32_t y) {
    FrameMark m;
    m.kind = kind;
    m.index = index;
    m.keepAlive = actor;
    // The same object twice: keepAlive owns a reference, identity is the bare pointer. Both are
    // null for marks without an actor.
    m.identity = actor.get();
    m.x = x;
    m.y = y;
    // The clip origin is shifted from the position by different amounts, so mixed-up fields show:
    // a mark at (-40, -8) is clipped from (-39, -6).
    m.clipX = x + 1;
    m.clipY = y + 2;
    m.clipW = 300;
    m.clipH = 200;
    return m;
}

DrawCommand command(int32_t markIndex, recorded::Shape shape) {
    DrawCommand c;
    c.mark = markIndex;
    // Values derived from the mark index, some negative, to tell commands of different marks
    // apart. Mark 3 gives clip origin (9, -3) and colour 0x80FF0102.
    c.clipX = 3 * markIndex;
    c.clipY = -markIndex;
    c.clipW = 640;
    c.clipH = -1;
    c.color = 0x80FF00FFu + uint32_t(markIndex);
    c.shape = std::move(shape);
    return c;
}

recorded::ImageRegion tiledRegion(const Ref<Image>& image) {
    recorded::ImageRegion region{4, 5, 6, 7, 1, 2, 0, image};
    region.tiled = true;
    // The steps equal those the tile registry gets in the sample, 8 by 9.
    region.stepX = 8;
    region.stepY = 9;
    return region;
}

// A paint of every kind of mark and shape: the world, a tile layer drawn from the buffer (whose
// copy the paint still holds unchanged) and from a second buffer the game drew into after its
// copy was taken, an actor, and the screen.
PaintRoots sample() {
    PaintRoots roots;
    roots.buffer = picture(16, 12, 1);
    roots.actor = make<Object>();
    RecordingState& paints = roots.paints;
    Ref<Image> changedBuffer = picture(16, 12, 2);
    // Both copies are taken before the change below, so one still equals its buffer and the other
    // differs from it in one pixel. The codec has to treat these two cases differently.
    Ref<Image> unchangedCopy = Image::snapshotOf(*roots.buffer);
    Ref<Image> changedCopy = Image::snapshotOf(*changedBuffer);
    changedBuffer->pixels[5] ^= 0xFFu;
    // The maps are keyed by the buffer's address, and the entry holds a reference to that buffer
    // as well. The second buffer has no root of its own and stays alive through such references.
    paints.tileRegistry[roots.buffer.get()] = TileSteps{roots.buffer, 8, 9};
    paints.tileRegistry[changedBuffer.get()] = TileSteps{changedBuffer, 8, 9};
    paints.tileSnapshots[roots.buffer.get()] = unchangedCopy;
    paints.tileSnapshots[changedBuffer.get()] = changedCopy;

    // Differs from the 0 of a fresh state, so a count that was not restored is noticed.
    paints.recordedPaints = 5;
    paints.latest.valid = true;
    paints.latest.marks = {
        mark(MarkKind::Screen, 0, nullptr, 0, 0), mark(MarkKind::World, 0, nullptr, -40, -8),
        mark(MarkKind::TileLayer, 1, nullptr, -7, 0), mark(MarkKind::Actor, 0, roots.actor, 120, 300)};
    // The first argument is an index into the four marks above. Positions in this list matter as
    // well: the first test looks up entries 6, 7 and 8 for the unchanged copy, the changed copy
    // and the changed buffer.
    paints.latest.commands = {
        command(0, recorded::FillRect{1, 2, 3, 4}),
        command(1, recorded::DrawRect{-1, -2, 30, 0}),
        command(1, recorded::DrawLine{5, 6, -7, 8}),
        command(3, recorded::FillArc{1, 1, 20, 10, 90, -180}),
        command(3, recorded::DrawArc{2, 2, 21, 11, 0, 360}),
        command(1, recorded::FillTriangle{0, 0, 10, 0, 5, 9}),
        command(2, tiledRegion(unchangedCopy)),
        command(2, tiledRegion(changedCopy)),
        command(3, recorded::ImageRegion{9, 8, 2, 2, 0, 0, 5, changedBuffer}),
        command(0, recorded::Text{11, 12, literal(u"Veyra"), make<Font>(0, 1, 16)}),
    };
    paints.previous.valid = true;
    paints.previous.marks = {mark(MarkKind::World, 0, nullptr, -36, -8),
                             mark(MarkKind::Actor, 0, roots.actor, 116, 301)};
    // Present only so that a test can see the earlier paint come back without its commands.
    paints.previous.commands = {command(0, recorded::FillRect{0, 0, 1, 1})};
    paints.prePaintPicture = picture(20, 10, 3);
    return roots;
}

std::vector<uint8_t> write(PaintRoots& roots, StateCodec::Images images = StateCodec::Images::Whole) {
    sys::Result<std::vector<uint8_t>> bytes =
        StateCodec::write([&](StateCodec& codec) { roots.walk(codec); }, images);
    // A failed write is recorded here, and the empty result then makes the following read fail too
    // instead of stopping the program.
    EXPECT_TRUE(bytes.ok()) << bytes.errorText();
    return bytes.ok() ? std::move(bytes).value() : std::vector<uint8_t>();
}

// The error's text, or empty when the snapshot was read.
std::string read(std::span<const uint8_t> bytes, PaintRoots& roots) {
    const sys::Result<void> restored = StateCodec::read(
        bytes, [&](StateCodec& codec) { roots.walk(codec); }, [] { return sys::Result<void>(); });
    return restored.ok() ? std::string() : restored.errorText();
}

void expectSameMarks(const std::vector<FrameMark>& read, const std::vector<FrameMark>& written,
                     const Object* actor) {
    // Ends only this helper on a mismatch, which is enough to keep the loop from indexing past the
    // shorter list.
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("mark " + std::to_string(i));
        EXPECT_EQ(read[i].kind, written[i].kind);
        EXPECT_EQ(read[i].index, written[i].index);
        EXPECT_EQ(read[i].x, written[i].x);
        EXPECT_EQ(read[i].y, written[i].y);
        EXPECT_EQ(read[i].clipX, written[i].clipX);
        EXPECT_EQ(read[i].clipY, written[i].clipY);
        EXPECT_EQ(read[i].clipW, written[i].clipW);
        EXPECT_EQ(read[i].clipH, written[i].clipH);
        // The restored graph has its own objects, so an actor mark is compared with the restored
        // actor and not with the pointer that was written. Other marks must name no object.
        const Object* expected = written[i].kind == MarkKind::Actor ? actor : nullptr;
        EXPECT_EQ(read[i].identity, expected);
        EXPECT_EQ(read[i].keepAlive.get(), expected);
    }
}

class RecordedPaints : public testing::Test {
protected:
    // Runs once, ahead of the first test of this suite, since the snapshots contain objects of the
    // runtime's types.
    static void SetUpTestSuite() { registerRuntimeObjectTypes(); }
};

TEST_F(RecordedPaints, TheLatestPaintTheMarksBeforeItAndThePictureUnderItComeBack) {
    PaintRoots saved = sample();
    // The same paints must come back whether the images are written whole or shared within the
    // process, so every check below runs for both.
    for (StateCodec::Images images : {StateCodec::Images::Whole, StateCodec::Images::SharedInProcess}) {
        PaintRoots restored;
        ASSERT_EQ(read(write(saved, images), restored), "");
        const RecordingState& paints = restored.paints;
        EXPECT_EQ(paints.recordedPaints, 5);
        EXPECT_TRUE(paints.latest.valid);
        EXPECT_TRUE(paints.previous.valid);
        ASSERT_TRUE(restored.actor);
        expectSameMarks(paints.latest.marks, saved.paints.latest.marks, restored.actor.get());
        expectSameMarks(paints.previous.marks, saved.paints.previous.marks, restored.actor.get());
        EXPECT_TRUE(paints.previous.commands.empty()) << "the paint before is never drawn again";

        const std::vector<DrawCommand>& commands = paints.latest.commands;
        ASSERT_EQ(commands.size(), saved.paints.latest.commands.size());
        for (std::size_t i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE("command " + std::to_string(i));
            const DrawCommand& written = saved.paints.latest.commands[i];
            EXPECT_EQ(commands[i].mark, written.mark);
            EXPECT_EQ(commands[i].clipX, written.clipX);
            EXPECT_EQ(commands[i].clipY, written.clipY);
            EXPECT_EQ(commands[i].clipW, written.clipW);
            EXPECT_EQ(commands[i].clipH, written.clipH);
            EXPECT_EQ(commands[i].color, written.color);
            // Has to hold before the code below, where std::get would throw for a shape of another
            // kind.
            ASSERT_EQ(commands[i].shape.index(), written.shape.index());
            if (const auto* region = std::get_if<recorded::ImageRegion>(&commands[i].shape)) {
                // A copy of the written region, because its image pointer is exchanged below.
                // Images are compared by pixels first; with the restored image put in, one
                // comparison covers all other fields.
                recorded::ImageRegion expected = std::get<recorded::ImageRegion>(written.shape);
                ASSERT_TRUE(region->image);
                EXPECT_EQ(region->image->pixels, expected.image->pixels);
                expected.image = region->image;
                EXPECT_EQ(*region, expected);
            } else if (const auto* text = std::get_if<recorded::Text>(&commands[i].shape)) {
                const auto& expected = std::get<recorded::Text>(written.shape);
                EXPECT_EQ(text->x, expected.x);
                EXPECT_EQ(text->y, expected.y);
                EXPECT_EQ(toUtf8(text->text), "Veyra");
                ASSERT_TRUE(text->font);
                EXPECT_EQ(text->font->key(), expected.font->key());
            } else {
                // The remaining shapes hold plain numbers and refer to no objects, so they compare
                // directly.
                EXPECT_EQ(commands[i].shape, written.shape);
            }
        }
        auto imageOf = [&](std::size_t i) {
            return std::get<recorded::ImageRegion>(commands[i].shape).image.get();
        };
        // The command was recorded with a separate copy, yet it comes back naming the root's
        // buffer, so equal pixels are not kept twice.
        EXPECT_EQ(imageOf(6), restored.buffer.get()) << "the unchanged copy is the buffer itself";
        // Entry 7 was drawn from the copy and entry 8 from the buffer after its change. Merging
        // them would draw the tile layer with the wrong pixel.
        EXPECT_NE(imageOf(7), imageOf(8)) << "a copy the buffer has moved on from stays a copy";

        ASSERT_TRUE(paints.prePaintPicture);
        EXPECT_TRUE(paints.prePaintPicture->isMutable());
        EXPECT_EQ(paints.prePaintPicture->pixels, saved.paints.prePaintPicture->pixels);
    }

    // Without a latest paint nothing is drawn over the picture before it, which stays out.
    saved.paints.latest.clear();
    PaintRoots restored;
    ASSERT_EQ(read(write(saved), restored), "");
    EXPECT_FALSE(restored.paints.latest.valid);
    EXPECT_FALSE(restored.paints.prePaintPicture);
}

TEST_F(RecordedPaints, ADamagedPartFailsBeforeAnythingChanges) {
    // Each function damages one field of a sound sample. The latest paint has marks 0 to 3, so 4
    // is the first index out of range; the two kinds lie above and below the known ones, and one
    // of them is in the previous paint.
    const std::vector<std::pair<void (*)(RecordingState&), std::string>> cases = {
        {[](RecordingState& p) { p.latest.commands[3].mark = 4; },
         "a recorded command of the snapshot names a mark its paint does not have"},
        {[](RecordingState& p) { p.latest.marks[2].kind = static_cast<MarkKind>(7); },
         "a recorded mark of the snapshot is of no kind"},
        {[](RecordingState& p) { p.previous.marks[0].kind = static_cast<MarkKind>(-1); },
         "a recorded mark of the snapshot is of no kind"},
    };
    for (const auto& [damage, error] : cases) {
        PaintRoots saved = sample();
        damage(saved.paints);
        PaintRoots live = sample();
        const Image* buffer = live.buffer.get();
        // The snapshot holds 5 here, so 42 survives only if the failed read assigned nothing.
        live.paints.recordedPaints = 42;
        // Writing accepts the damaged value, and it is the read that must refuse it with this
        // text.
        EXPECT_EQ(read(write(saved), live), error);
        // Compares addresses: the live state must keep its very own buffer, not receive an equal
        // one.
        EXPECT_EQ(live.buffer.get(), buffer);
        EXPECT_EQ(live.paints.recordedPaints, 42);
    }
}

TEST_F(RecordedPaints, ASnapshotOfTheVersionBeforeReadsWithoutPaints) {
    PaintRoots saved = sample();
    std::vector<uint8_t> current = write(saved);
    uint32_t version = 0;
    // The version is a four-byte number at byte 8 of the snapshot, copied in the machine's own
    // byte order here and in the patches below.
    std::memcpy(&version, current.data() + 8, 4);
    EXPECT_EQ(version, StateCodec::currentVersion);

    // Leaves the paints out of the body. With the version set to 1 afterwards, the bytes stand for
    // a snapshot from before paints existed.
    saved.withPaints = false;
    std::vector<uint8_t> before = write(saved);
    const uint32_t one = 1;
    std::memcpy(before.data() + 8, &one, 4);
    PaintRoots restored;
    // The reading side still has withPaints set, so walkRecordedPaints does run and must itself
    // take nothing from a version 1 snapshot. Otherwise the read would run past the end.
    ASSERT_EQ(read(before, restored), "");
    EXPECT_EQ(restored.buffer->pixels, saved.buffer->pixels);
    EXPECT_EQ(restored.paints.recordedPaints, 0);
    EXPECT_FALSE(restored.paints.latest.valid);
    EXPECT_FALSE(restored.paints.prePaintPicture);

    const uint32_t later = StateCodec::currentVersion + 1;
    std::memcpy(current.data() + 8, &later, 4);
    // A newer version is refused outright, and the error names the number that was found.
    EXPECT_EQ(read(current, restored), "a snapshot of another version (" + std::to_string(later) + ")");
}

} // namespace
} // namespace j2me
