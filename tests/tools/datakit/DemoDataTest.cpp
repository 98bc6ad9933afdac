/*
 * Builds the complete demo data with the system's glyph rasteriser and reads it back through the
 * test readers, so what is checked is the written bytes and not the builder's own structures. The
 * DemoSet fixture does this on construction: it parses the RP packs and then serves single
 * resources by id. Helpers on top of it check image sets against their sheets and animation banks
 * against their images. The tests apply them to texts, fonts, menus, levels, sprites, palettes and
 * music, and also require repeatable output and a complete jar.
 */
#include "tools/datakit/demo/DemoData.h"
#include "runtime/io/Png.h"
#include "runtime/io/Zip.h"
#include "runtime/media/music/MidiFile.h"
#include "runtime/sys/SystemFonts.h"
#include "tests/support/ResultChecks.h"
#include "tests/tools/datakit/DecodedPng.h"
#include "tests/tools/datakit/GameReaders.h"
#include "tools/datakit/Checksums.h"
#include "tools/datakit/TextTable.h"
#include "tools/datakit/demo/presentation/DemoFonts.h"
#include "tools/datakit/demo/presentation/DemoPictures.h"
#include "tools/datakit/demo/presentation/DemoTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace datakit::demo {
namespace {

using test::Pack;

// When no rasteriser can be opened, the failure is recorded with its reason and an empty list
// comes back. The test then fails even if its later checks have nothing to loop over.
std::vector<DataFile> buildWithSystemFace() {
    auto rasteriser = j2me::sys::openSystemGlyphRasteriser();
    if (!rasteriser) {
        ADD_FAILURE() << rasteriser.errorText();
        return {};
    }
    return buildDemoData(**rasteriser).value();
}

// The demo data with its packs parsed, looked up by resource id as the resource manager does.
class DemoSet {
public:
    // byName stores pointers into the byte buffers of files, so files must not change after this
    // constructor, and a copy of a DemoSet would still point into the original. A file named "RP7"
    // is parsed into packs[7]; the number after the prefix becomes the key that entry and type
    // look up.
    DemoSet() : files(buildWithSystemFace()) {
        for (const DataFile& file : files) {
            byName[file.name] = &file.bytes;
            if (file.name.rfind("RP", 0) == 0) {
                Pack& pack = packs[std::stoi(file.name.substr(2))];
                EXPECT_TRUE(vptest::succeeded(test::readPack(file.bytes, pack))) << file.name;
            }
        }
    }
    // The id splits into a pack number and a position within that pack. An absent pack throws from
    // at(), which ends the test, while the range check adds the resource id to the report.
    std::vector<uint8_t> entry(int32_t id) const {
        const Pack& pack = packs.at(packOf(id));
        EXPECT_LT(indexOf(id), static_cast<int>(pack.entrySizes.size())) << "resource " << id;
        return pack.entry(indexOf(id));
    }
    // The type byte sits beside the entry in its pack, so it is looked up by the same pair of pack
    // and position; both lookups throw when out of range.
    int8_t type(int32_t id) const { return packs.at(packOf(id)).entryTypes.at(indexOf(id)); }

    std::vector<DataFile> files;
    std::map<std::string, const Bytes*> byName;
    std::map<int, Pack> packs;
};

// A failed read is recorded with the resource id, and the table is returned as far as it was
// filled, so callers assert on its size before they rely on it.
test::FrameTableRead readImageSet(const DemoSet& demo, int32_t id) {
    test::FrameTableRead table;
    EXPECT_TRUE(vptest::succeeded(test::readFrameTable(demo.entry(id), table))) << id;
    return table;
}

// Every region of the image set lies inside its sheet, which decodes with transparency.
void expectImageSetFitsItsSheet(const DemoSet& demo, int32_t id, std::size_t images) {
    // In a frame record, values 2 and 3 are the region's left and top in the sheet, and 4 and 5
    // its width and height. A region at left 10 with width 6 therefore needs a sheet at least 16
    // pixels wide.
    test::FrameTableRead set = readImageSet(demo, id);
    ASSERT_EQ(set.frames.size(), images) << id;
    EXPECT_EQ(packOf(set.imageId), packOf(id)) << "the sheet shares its image set's pack";
    j2me::PngPicture sheet = test::decodedPng(demo.entry(set.imageId));
    EXPECT_TRUE(sheet.hasAlpha);
    for (const auto& frame : set.frames) {
        EXPECT_GE(frame[2], 0);
        EXPECT_GE(frame[3], 0);
        EXPECT_GT(frame[4], 0);
        EXPECT_GT(frame[5], 0);
        EXPECT_LE(frame[2] + frame[4], sheet.width) << id;
        EXPECT_LE(frame[3] + frame[5], sheet.height) << id;
    }
}

// Steps show existing frames and parts show existing images.
AnimationBank expectBankFits(const DemoSet& demo, int32_t id, std::size_t images) {
    // The bank is returned so that callers can go on to check loops and animation counts. The
    // caller passes the number of images, because the bank itself doesn't show how many pictures
    // its image set holds.
    AnimationBank bank;
    EXPECT_TRUE(vptest::succeeded(test::readAnimationBank(demo.entry(id), bank))) << id;
    for (const Animation& animation : bank.animations) {
        for (const AnimationStep& step : animation.steps) {
            EXPECT_LT(step.frame, static_cast<int>(bank.frames.size())) << id;
            EXPECT_GT(step.duration, 0) << id;
        }
    }
    for (const BankFrame& frame : bank.frames) {
        for (const FramePart& part : frame.parts) {
            EXPECT_LT(part.image, static_cast<int>(images)) << id;
        }
    }
    return bank;
}

// All glyphs are collected before unpackFont runs, since it works in place on the whole list and
// not on one glyph at a time.
std::vector<test::Glyph> unpackedFont(const DemoSet& demo, int32_t id) {
    std::vector<test::Glyph> glyphs;
    for (const auto& frame : readImageSet(demo, id).frames) {
        glyphs.push_back(test::glyphOf(frame));
    }
    test::unpackFont(glyphs);
    return glyphs;
}

TEST(DemoData, HasEveryRequiredResourceAndThePacksTheGameReadsBeyondThem) {
    DemoSet demo;
    // Each name is checked separately, so a failure says which resource is absent; the count after
    // the loop catches a list that has grown or shrunk.
    for (const std::string& name : requiredResourceNames()) {
        EXPECT_TRUE(demo.byName.count(name)) << name;
    }
    EXPECT_EQ(requiredResourceNames().size(), 42u);
    EXPECT_TRUE(demo.byName.count("RP7")) << "hit effects";
    EXPECT_TRUE(demo.byName.count("RP8")) << "start-up sprites";
    for (const char* picture : {"brand0.png", "dual.png"}) {
        j2me::PngPicture image = test::decodedPng(*demo.byName.at(picture));
        EXPECT_GT(image.width, 0) << picture;
    }
}

TEST(DemoData, TwoRunsWriteIdenticalBytes) {
    std::vector<DataFile> first = buildWithSystemFace();
    std::vector<DataFile> second = buildWithSystemFace();
    // The sizes must agree before the loop, which indexes both lists by the first one's length.
    // Comparing inside EXPECT_TRUE keeps a mismatch to the file's name instead of a dump of its
    // bytes.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k].name, second[k].name);
        EXPECT_TRUE(first[k].bytes == second[k].bytes) << first[k].name;
    }
    EXPECT_TRUE(buildDemoJar(first).value() == buildDemoJar(second).value());
}

TEST(DemoData, JarHoldsAManifestAndEveryFile) {
    DemoSet demo;
    Bytes jar = buildDemoJar(demo.files).value();
    const j2me::sys::Result<std::vector<j2me::ZipFile>> extracted = j2me::extractZipEntries(jar);
    ASSERT_TRUE(extracted) << extracted.errorText();
    const std::vector<j2me::ZipFile>& entries = *extracted;
    // The manifest is the one extra entry and comes first, so file k of the demo data is entry k +
    // 1 of the jar, in the same order.
    ASSERT_EQ(entries.size(), demo.files.size() + 1);
    EXPECT_EQ(entries[0].first, "META-INF/MANIFEST.MF");
    for (std::size_t k = 0; k < demo.files.size(); ++k) {
        EXPECT_EQ(entries[k + 1].first, demo.files[k].name);
        EXPECT_TRUE(entries[k + 1].second == demo.files[k].bytes) << demo.files[k].name;
    }
}

TEST(DemoData, TextBanksHoldEveryTextInEveryLanguage) {
    DemoSet demo;
    std::vector<int> used = usedTextIds();
    std::set<std::u16string> englishTexts;
    for (int language = 0; language < languageCount; ++language) {
        test::TextTableRead table;
        ASSERT_TRUE(vptest::succeeded(test::readTextTable(demo.entry(ids::firstTextBank + language), table)));
        // The highest text id must itself be a valid index, so a table holds one more text than
        // that id. With a highest id of 200 the count would be 201.
        ASSERT_EQ(table.count(), highestTextId + 1);
        std::vector<std::string> expected = textBank(language);
        for (int id : used) {
            std::u16string text = table.text(id);
            EXPECT_FALSE(text.empty()) << "language " << language << " text " << id;
            // The table gives UTF-16 text while the source bank is a list of narrow strings, so
            // the expected text is converted before comparing.
            EXPECT_EQ(text, utf16Of(expected[id]).value());
            // The loader substitutes the first "%U" and "%S" of every text: none may appear.
            EXPECT_EQ(text.find(u"%U"), std::u16string::npos) << id;
            EXPECT_EQ(text.find(u"%S"), std::u16string::npos) << id;
        }
    }
    // These ids are written out by hand instead of being taken from usedTextIds, so an id dropped
    // from that list is noticed here.
    for (int id : {0,  1,  2,  14, 15, 16, 17, 19, 25, 27, 30, 45, 47, 49, 50, 51,
                   52, 56, 60, 61, 62, 63, 65, 66, 67, 69, 70, 83, 91, 92, 200}) {
        EXPECT_NE(std::find(used.begin(), used.end(), id), used.end()) << "the game shows text " << id;
    }
    // Loading texts are numbered from 34 by level, so levels 0 to 10 need ids 34 to 44.
    for (int level = 0; level <= 10; ++level) {
        EXPECT_NE(std::find(used.begin(), used.end(), 34 + level), used.end())
            << "loading text of level " << level;
    }
    // Intro texts are numbered from 90 by level, and only levels 3 to 9 are required, which gives
    // ids 93 to 99.
    for (int level = 3; level <= 9; ++level) {
        EXPECT_NE(std::find(used.begin(), used.end(), 90 + level), used.end())
            << "intro text of level " << level;
    }
}

TEST(DemoData, FontsUnpackToEveryCharacterTheTextsUse) {
    DemoSet demo;
    for (int32_t id : {ids::bodyFont, ids::headingFont}) {
        expectImageSetFitsItsSheet(demo, id, fontCharacters().size());
        std::vector<test::Glyph> glyphs = unpackedFont(demo, id);
        std::u16string codes;
        for (const test::Glyph& glyph : glyphs) {
            codes.push_back(static_cast<char16_t>(glyph.e));
        }
        // The comparison covers order as well as content: the glyphs must follow fontCharacters
        // one for one.
        EXPECT_EQ(codes, fontCharacters()) << id;
        EXPECT_EQ(glyphs[3].h, 0) << "the stored-form mark is cleared";
        // The first glyphs also carry values for the whole font: line height from the first,
        // baseline from the second, and the advance for missing characters from the third.
        // Reordering the font's first characters would disturb these reads.
        int height = glyphs[0].h;
        int baseline = glyphs[1].h;
        EXPECT_GT(height, baseline);
        EXPECT_GT(baseline, 8);
        EXPECT_GT(glyphs[2].h, 0) << "missing-character advance";
        // The two fonts have different limits: 18 for the body font and 26 for the heading font.
        EXPECT_LE(height, id == ids::bodyFont ? 18 : 26) << "fits the soft-key bar and the menu rows";
        for (const test::Glyph& glyph : glyphs) {
            EXPECT_GT(glyph.g, 0) << "advance of " << glyph.e;
            // Ink stays within a line: from the cell top (an outline may reach one pixel out).
            EXPECT_GE(glyph.b, -1) << glyph.e;
            EXPECT_LE(glyph.b + glyph.j, height + 2) << glyph.e;
        }
        // Each font must cover every language's bank by itself. The check goes by UTF-16 unit, and
        // only the line break is excused from having a glyph.
        std::set<char16_t> available(codes.begin(), codes.end());
        for (int language = 0; language < languageCount; ++language) {
            for (const std::string& text : textBank(language)) {
                const std::u16string units = utf16Of(text).value();
                for (char16_t c : units) {
                    EXPECT_TRUE(c == u'\n' || available.count(c))
                        << "font " << id << " lacks U+" << std::hex << int(c);
                }
            }
        }
    }
}

// Each menu item is one 32-bit word. Bits 0 to 7 hold its text id, bit 9 marks the first item of a
// page, bit 10 the last, bit 11 a selectable item, and bits 12 to 15 its kind. For kind 2, bits 16
// to 23 name the item that opens the sub-menu. For example, 0x1A05 is a selectable item of kind 1
// that opens a page and shows text 5.
TEST(DemoData, MenuTablePagesAreWellFormedAndEveryRoleIsThere) {
    DemoSet demo;
    std::vector<uint32_t> items = test::readMenuTable(demo.entry(ids::menuTable));
    ASSERT_EQ(items.size(), 30u);
    auto kind = [&](int item) {
        return (items[item] >> 12) & 15;
    };
    auto first = [&](int item) {
        return (items[item] & 0x200) != 0;
    };
    auto last = [&](int item) {
        return (items[item] & 0x400) != 0;
    };
    auto selectable = [&](int item) {
        return (items[item] & 0x800) != 0;
    };
    // Pages: every first-of-page item is followed by its last item before another page begins.
    int openPage = -1;
    // openPage is -1 while no page is open. The first-item test comes before the last-item test,
    // so a page of a single item with both flags opens and closes in the same pass.
    for (int item = 0; item < static_cast<int>(items.size()); ++item) {
        if (first(item)) {
            EXPECT_EQ(openPage, -1) << "page inside page at " << item;
            openPage = item;
        }
        if (last(item)) {
            EXPECT_NE(openPage, -1) << "last item without a page at " << item;
            openPage = -1;
        }
        if (kind(item) == 2) {
            EXPECT_TRUE(first((items[item] >> 16) & 0xFF)) << "sub-menu " << item << " opens a page";
        }
    }
    // A page still open here has a first item but no last one.
    EXPECT_EQ(openPage, -1);
    for (int start : {0, 8, 11, 21, 24}) {
        EXPECT_TRUE(first(start)) << start;
    }
    for (int action : {3, 5, 6, 7, 9, 10, 22, 23}) {
        EXPECT_EQ(kind(action), 1) << action;
        EXPECT_TRUE(selectable(action)) << action;
    }
    // Item 21 is excused because it need not be of kind 1; the list above only requires it to
    // start a page.
    for (int item = 11; item <= 29; ++item) {
        EXPECT_TRUE(item == 21 || kind(item) == 1) << item;
    }
    EXPECT_EQ(items[8] & 0xFF, 27u) << "the sound switch";
    EXPECT_EQ(kind(8), 3);
    std::vector<std::string> english = textBank(0);
    for (int item = 0; item < static_cast<int>(items.size()); ++item) {
        if (selectable(item)) {
            EXPECT_FALSE(english[items[item] & 0xFF].empty()) << "text of item " << item;
        }
    }
}

TEST(DemoData, LevelDirectoryListsElevenLevels) {
    DemoSet demo;
    std::vector<LevelEntry> levels = test::readLevelDirectory(demo.entry(ids::levelDirectory));
    ASSERT_EQ(levels.size(), 11u);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        // The collision layer is an index into the level's own layer list, not a resource id.
        // Level 3's first layer must lie in pack firstLevelPack + 3, and that pack must be among
        // the files.
        ASSERT_GE(levels[level].layerIds.size(), 2u);
        EXPECT_LT(levels[level].collisionLayer, static_cast<int>(levels[level].layerIds.size()));
        EXPECT_EQ(packOf(levels[level].layerIds[0]), ids::firstLevelPack + static_cast<int>(level));
        EXPECT_TRUE(demo.byName.count("RP" + std::to_string(ids::firstLevelPack + level)));
    }
}

TEST(DemoData, StartupSpritesAndTheirBanksFit) {
    DemoSet demo;
    constexpr std::size_t images = 13;
    expectImageSetFitsItsSheet(demo, ids::startupImages, images);
    AnimationBank title = expectBankFits(demo, ids::titleBank, images);
    ASSERT_GE(title.animations.size(), 2u);
    // A loop count of 1 plays an animation once, while a negative count, as checked for the arrows
    // below, repeats it.
    EXPECT_EQ(title.animations[0].loops, 1) << "the title appears once and stays";
    AnimationBank arrows = expectBankFits(demo, ids::arrowBank, images);
    ASSERT_EQ(arrows.animations.size(), 4u);
    EXPECT_LT(arrows.animations[0].loops, 0) << "the arrows keep moving";
    // Picture 0 is the splash emblem, centred on its anchor.
    test::FrameTableRead set = readImageSet(demo, ids::startupImages);
    // The first two frame values are the offset from the anchor. Division rounds toward zero, so a
    // picture 41 pixels wide must have the offset -20.
    EXPECT_EQ(set.frames[startup::emblem][0], -set.frames[startup::emblem][4] / 2);
    EXPECT_EQ(set.frames[startup::emblem][1], -set.frames[startup::emblem][5] / 2);
}

// A palette resource as the resource manager's palette reader returns it: the PLTE data of the
// PNG the resource holds, and its CRC; empty when the resource is no PNG with a palette.
std::vector<uint8_t> paletteChunkOf(const std::vector<uint8_t>& resource) {
    int offset = 0;
    // findPalette returns the length of the palette data and sets offset to its start; a negative
    // length means none was found. The four extra bytes are the CRC, so a palette of 16 colours
    // gives 48 + 4 = 52 bytes.
    int length = test::findPalette(resource, offset);
    if (length < 0) {
        return {};
    }
    return std::vector<uint8_t>(resource.begin() + offset, resource.begin() + offset + length + 4);
}

TEST(DemoData, EffectsSwapInEitherSplatterPalette) {
    DemoSet demo;
    expectImageSetFitsItsSheet(demo, ids::effectsImages, effects::images);
    AnimationBank bank = expectBankFits(demo, ids::effectsBank, effects::images);
    EXPECT_EQ(bank.animations.size(), static_cast<std::size_t>(effects::count));
    for (const Animation& animation : bank.animations) {
        EXPECT_EQ(animation.loops, 1) << "effects end, which removes them";
    }
    std::vector<uint8_t> sheet = demo.entry(readImageSet(demo, ids::effectsImages).imageId);
    int offset = 0;
    int paletteLength = test::findPalette(sheet, offset);
    std::vector<uint8_t> palette = paletteChunkOf(demo.entry(ids::effectsPalette));
    // A swap in place works only if both palettes have the same length, since the sheet's chunk
    // can't grow or shrink.
    ASSERT_EQ(static_cast<int>(palette.size()), paletteLength + 4)
        << "a PNG whose palette swaps exactly the sheet's PLTE data and CRC";
    for (int32_t splatterId : {ids::redSplatter, ids::greenSplatter}) {
        std::vector<uint8_t> splatter = paletteChunkOf(demo.entry(splatterId));
        // The splatter palette holds entry 0 and then its shades, three bytes each, followed by
        // the CRC. Four shades would make 3 * 5 + 4 = 19 bytes.
        ASSERT_EQ(splatter.size(), 3u * (effects::splatterColours + 1) + 4) << splatterId << " is a PNG";
        // The game copies the splatter palette without its CRC over the start of the effects
        // palette, refills the CRC and swaps the result into the sheet.
        std::vector<uint8_t> recoloured = palette;
        std::copy(splatter.begin(), splatter.end() - 4, recoloured.begin());
        test::fillPaletteCrc(recoloured);
        // Each splatter palette starts from a fresh copy of the sheet and of the effects palette,
        // so the first one's colours can't leak into the second check.
        std::vector<uint8_t> png = sheet;
        test::swapPalette(png, recoloured);
        j2me::PngPicture image = test::decodedPng(png);
        std::set<uint32_t> colours(image.pixels.begin(), image.pixels.end());
        EXPECT_EQ(colours.count(0xFF000000u), 0u) << "the transparent entry stays transparent";
        int shown = 0;
        for (int k = 1; k <= effects::splatterColours; ++k) {
            // Shade k starts at byte 3 * k and is compared as an opaque ARGB pixel: red 0x80,
            // green 0x10 and blue 0x20 become 0xFF801020. One shade may be absent from the
            // pictures.
            shown += colours.count(0xFF000000u | uint32_t(splatter[3 * k]) << 16 | splatter[3 * k + 1] << 8 |
                                   splatter[3 * k + 2]) != 0;
        }
        EXPECT_GE(shown, effects::splatterColours - 1)
            << "the splatter sprites show the shades of " << splatterId;
        // swapPalette exchanges the two palettes, so after the first call recoloured holds the
        // sheet's own palette and the second call puts it back.
        test::swapPalette(png, recoloured);
        EXPECT_TRUE(png == sheet) << "a second swap restores the sheet";
    }
    for (int32_t id : {ids::effectsPalette, ids::redSplatter, ids::greenSplatter}) {
        std::vector<uint8_t> chunk = paletteChunkOf(demo.entry(id));
        // The CRC is recomputed on a copy, which stays equal to the original only if the stored
        // CRC was already right.
        std::vector<uint8_t> refilled = chunk;
        test::fillPaletteCrc(refilled);
        EXPECT_TRUE(refilled == chunk) << "palette " << id << " carries its CRC";
    }
}

TEST(DemoData, MusicAndSoundDecode) {
    DemoSet demo;
    for (int track = 0; track < 5; ++track) {
        std::vector<uint8_t> file = demo.entry(ids::firstTrack + track);
        const j2me::sys::Result<j2mehost::MidiSong> read = j2mehost::readMidiFile(file);
        // The read has to succeed before the song is dereferenced, and the reader's reason goes
        // into the report.
        ASSERT_TRUE(read) << track << ": " << read.errorText();
        const j2mehost::MidiSong& song = *read;
        EXPECT_GT(song.events.size(), 300u) << track;
        EXPECT_GT(song.duration, 10000) << track;
        EXPECT_LT(song.duration, 120000) << track;
        EXPECT_NE(demo.type(ids::firstTrack + track), 1) << "plays as MIDI";
    }
    std::vector<uint8_t> wave = demo.entry(ids::chime);
    EXPECT_EQ(demo.type(ids::chime), 1) << "plays as WAV";
    // This must be an assertion, because the next check reads the first four bytes.
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
}

} // namespace
} // namespace datakit::demo
