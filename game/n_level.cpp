// The game canvas n: the level world. Decoding a level's layer streams into tile renderers, the
// collision grid and the level objects; the loading steps of a level; the camera step with its
// limits and parallax; and the play screen's world picture.
#include "game/PortConfig.h"
#include "game/StallNote.h"
#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
#include "game/f.h"
#include "game/format/Enemy.h"
#include "game/format/Hud.h"
#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "game/format/Screens.h"
#include "game/g.h"
#include "game/i.h"
#include "game/j.h"
#include "game/m.h"
#include "game/n.h"
#include "game/o.h"
#include "game/p.h"
#include "game/q.h"
#include "game/r.h"
#include "game/u.h"
#include "game/v.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"

#include <algorithm>
#include <string>

namespace j2me {

namespace {

// The loading steps in g run when the load target is one of these two screens; for other targets g
// returns at once.
constexpr int32_t statePlay = format::screen::play;
constexpr int32_t stateIntro = format::screen::intro;
constexpr int32_t kindCount = format::level::kindCount;
namespace field = format::objectField;

// The level objects' sprites: one image set and banks numbered from it.
constexpr int32_t propImageSet = format::ids::propImages;
constexpr int32_t pickupBank = format::ids::pickupBank;
constexpr int32_t firstDoorBank = format::ids::firstDoorBank;
constexpr int32_t firstSwitchBank = format::ids::firstSwitchBank;
constexpr int32_t blockBank = format::ids::blockBank;
constexpr int32_t ambientBank = format::ids::ambientBank;
constexpr int32_t secondListBank = format::ids::lanternBank;
constexpr int32_t thirdListBank = format::ids::trapBank;
constexpr int32_t fourthListBank = format::ids::breakableBank;
// Length of propBanks, which is indexed by bank id minus propImageSet. The last slot belongs to
// fourthListBank, so that id has to stay the highest of the prop banks.
constexpr int32_t propBankCount = fourthListBank - propImageSet + 1;

// The HUD and the player's sprite set.
constexpr int32_t hudBank = format::ids::hudBank;
constexpr int32_t hudImages = format::ids::hudImages;
constexpr int32_t bannerIdle = format::hud::bannerIdle;
constexpr int32_t playerBank = format::ids::playerBank;
constexpr int32_t playerImages = format::ids::playerImages;
constexpr int32_t playerPalette = format::ids::playerPalette;

// The data resource of kind 2.
constexpr int32_t kindTwoData = format::ids::kindTwoData;

// The camera limits are tested against a band of this size from the camera position.
constexpr int32_t limitBandWidth = 240;
// Both band sizes are fixed and do not follow W or playHeight. n::b also uses them as the camera's
// view size when it turns a limit into a bound: a right-hand limit at x = 1000 gives a maxX of
// 1000 - 240 = 760.
constexpr int32_t limitBandHeight = 266;

// Collision flags the level objects set.
constexpr int32_t solid = format::collision::solid;
// Stamped by hazards over their whole rectangle; closed doors and blocks stamp `solid` instead.
constexpr int32_t rectangleFlag = format::collision::object;

struct DecorationSet {
    int32_t images;
    int32_t bank;
    // Width in bits of the animation field that placeDecoration reads for this type. A wrong width
    // shifts the fields read after it in the stream.
    int32_t animationBits;
};

// The decoration types' sprite sets; types without one have a bank of -1.
DecorationSet decorationSetOf(int32_t type) {
    const format::Decoration* decoration = format::decorationOf(type);
    if (!decoration) {
        return {-1, -1, 0};
    }
    return {decoration->images, decoration->bank, decoration->animationBits};
}

// n::d and n::c ask this before they switch on the object types, so a type listed as a decoration
// does not reach those switches.
bool isDecoration(int32_t type) {
    return decorationSetOf(type).bank >= 0;
}

// The behaviour table resources by table: kind 0, the kinds 1, 2, 5, 7, 9, kind 3, kind 4, kind 6
// (by level), kind 8 (by level), kind 10.
int32_t behaviourTableResource(int32_t table, int32_t levelNumber) {
    // The table numbers have to agree with behaviourTableNeeded and with the order of the pointers
    // in loadBehaviourTables. The default serves table 6.
    switch (table) {
    case 0:
        return format::ids::kindZeroBehaviour;
    case 1:
        return format::ids::walkersBehaviour;
    case 2:
        return format::ids::kindThreeBehaviour;
    case 3:
        return format::ids::kindFourBehaviour;
    case 4:
        // Level numbers count from 0 here, as in the level directory: 1 is the level that the log
        // calls level 2.
        return levelNumber == 1   ? format::ids::kindSixLevelOneBehaviour
               : levelNumber == 2 ? format::ids::kindSixLevelTwoBehaviour
                                  : format::ids::kindSixElsewhereBehaviour;
    case 5:
        // Level index 8 has a table of its own; a kind 8 enemy in another level gets the level six
        // table.
        return levelNumber == 8 ? format::ids::kindEightLevelEightBehaviour
                                : format::ids::kindEightLevelSixBehaviour;
    default:
        return format::ids::kindTenBehaviour;
    }
}

// Whether a behaviour table serves a kind the level uses.
bool behaviourTableNeeded(int32_t table, const Arr<bool>& present) {
    // `present` has one entry per enemy kind. Table 1 is shared, so a single one of its five kinds
    // is enough to load it, and the default answers for table 6.
    switch (table) {
    case 0:
        return present[0];
    case 1:
        return present[1] || present[2] || present[5] || present[7] || present[9];
    case 2:
        return present[3];
    case 3:
        return present[4];
    case 4:
        return present[6];
    case 5:
        return present[8];
    default:
        return present[10];
    }
}

// Runs a loading action; a missing or damaged resource leaves its result empty instead of
// stopping the level from loading.
template <class F> auto attempt(F action) -> decltype(action()) {
    try {
        return action();
    } catch (const JavaThrow&) {
        // The empty value is null for the references and arrays loaded here, so callers have to
        // test the result before they use it. Exceptions other than JavaThrow still pass through.
        return {};
    }
}

// Returns the old array itself when it has room, otherwise a copy of exactly used + extra entries.
// With 3 of 5 entries used and 4 more wanted, the copy has 7. A null array counts as capacity 0,
// which is fine as long as `used` is 0 too, because then nothing is copied from it.
template <class E> Arr<E> grownBy(const Arr<E>& old, int32_t used, int32_t extra) {
    int32_t capacity = old ? old->length : 0;
    if (used + extra <= capacity) {
        return old;
    }
    Arr<E> bigger = newArray<E>(used + extra);
    for (int32_t k = 0; k < used; ++k) {
        bigger[k] = old[k];
    }
    return bigger;
}

// Stores the result back into the static list, so an array reference taken before the call may no
// longer be the one in the list.
template <class E> void grow(Static<Arr<E>>& list, int32_t used, int32_t extra) {
    list = grownBy(list.get(), used, extra);
}

// Makes room for one more entry in each of a group of parallel lists.
template <class... L> void reserveOne(int32_t used, L&... lists) {
    (grow(lists, used, 1), ...);
}

// The room usually comes from the count announced to n::d, and then grow keeps the array. An
// object beyond that count makes the list one entry longer. The count moves last, since it is also
// the index of the new entry.
template <class E> void append(Static<Arr<E>>& list, int32_t& count, E value) {
    grow(list, count, 1);
    list[count] = std::move(value);
    ++count;
}

// When high is below low, low wins: clampTo(5, 0, -1) gives 0.
int32_t clampTo(int32_t value, int32_t low, int32_t high) {
    return std::max(low, std::min(value, high));
}

// A layer's scroll for the main layer's: in proportion to how far each can scroll.
int32_t parallax(int32_t mainScroll, int32_t mainRange, int32_t range) {
    // A layer that fits its view has nothing to scroll and stays at 0. The test on mainRange also
    // keeps the division below from dividing by zero.
    if (mainRange <= 0 || range <= 0) {
        return 0;
    }
    // The product is formed in 64 bits so that large scroll values cannot overflow. A main scroll
    // of 300 out of 1200 puts a layer with a range of 400 at 300 * 400 / 1200 = 100.
    return clampTo(static_cast<int32_t>(int64_t{mainScroll} * range / mainRange), 0, range);
}

// Gives null before the banks are loaded, for an id outside them, and for a bank that failed to
// load. Door and switch ids are a base plus a kind read from the stream, so the index can fall
// outside the array. makeActor accepts the null.
Ref<g> propBank(int32_t id) {
    int32_t index = id - propImageSet;
    if (!n::propBanks.get() || index < 0 || index >= n::propBanks->length) {
        return nullptr;
    }
    return n::propBanks[index];
}

// A level object's actor standing at (x, y) showing `animation` of `bank` (when there is one).
Ref<a> makeActor(Ref<g> bank, int32_t kind, int32_t x, int32_t y, int32_t animation) {
    Ref<a> actor = make<a>();
    // The actor holds its kind in 8 bits and its position in 16, so world coordinates have to fit
    // a signed 16-bit value.
    actor->kind = static_cast<int8_t>(kind);
    actor->x = static_cast<int16_t>(x);
    actor->y = static_cast<int16_t>(y);
    // The previous position starts equal to the current one, so a new actor shows no movement from
    // (0, 0).
    actor->previousX = actor->x;
    actor->previousY = actor->y;
    actor->startX = actor->x;
    actor->startY = actor->y;
    // An animation of -1 passes both branches and leaves sprite and state alone; placeEnemy relies
    // on this because its banks are loaded later. The bank has to be set before a_v picks an
    // animation from it.
    if (bank && animation >= 0 && animation < bank->a()) {
        static_cast<o&>(*actor).a(bank);
        actor->a_v(animation);
    } else if (animation >= 0) {
        // Without its sprites the actor still keeps its state (an open door stays open).
        actor->state = animation;
    }
    return actor;
}

// Fills in sprites that were not there when the actor was made. An actor that already has a bank
// keeps it along with its current animation.
void giveBank(a& actor, Ref<g> bank, int32_t animation) {
    if (bank && !actor.bank && animation >= 0 && animation < bank->a()) {
        static_cast<o&>(actor).a(std::move(bank));
        actor.a_v(animation);
    }
}

// A level without layers has no ground and no end: the play screen stays for ever, so the log says why.
void noteNoLayers() {
    // The level index counts from 0, so the log adds 1.
    stallnote::report("level " + std::to_string(n::level + 1) + " has no layers in the level directory");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The level decoder's callbacks

void n::j() {
    trace("n.j()V");
    // The stream holds one bit per kind, lowest kind first, and all kindCount bits have to be read
    // to stay in step with it. A 0 bit does not clear an entry, and placeEnemy may set further
    // ones.
    for (int32_t kind = 0; kind < kindCount; ++kind) {
        if (a_z()) {
            kindsPresent[kind] = true;
        }
    }
}

void n::a_v(int32_t slot, int32_t image, int32_t newTileWidth, int32_t newTileHeight) {
    trace("n.a_v(IIII)V");
    slot &= 0xFF;
    // A slot keeps its image, so later layers that name the same slot share it without loading it
    // again. A failed load leaves the slot null, and the next call with a valid image number tries
    // once more.
    if (!tilesetSlots[slot] && image >= 0) {
        tilesetSlots[slot] = attempt([&] { return j2me::r::a_LImage(image); });
    }
    // The image and tile size chosen here apply to the rest of the layer: n::c(columns, rows)
    // computes the pixel size from them, and n::c(type, x, y) turns positions into cells with
    // them.
    layerImage = tilesetSlots[slot];
    tileWidth = newTileWidth;
    tileHeight = newTileHeight;
}

void n::c(int32_t columns, int32_t rows) {
    trace("n.c(II)V");
    layerColumns = columns;
    layerRows = rows;
    // New cells hold 0, so cells the stream does not reach, as after damage, stay empty.
    layerTiles = newArray<int16_t>(columns * rows);
    layerPixelWidth = columns * tileWidth;
    layerPixelHeight = rows * tileHeight;
    // The collision grid takes its size from the collision layer alone. The loading steps keep
    // layerIndex at the layer being decoded for this test, and the reset comes before the layer's
    // objects stamp their cells.
    if (layerIndex == collisionLayer) {
        j2me::q::reset(columns, rows, tileWidth, tileHeight);
    }
}

void n::b(int32_t column, int32_t row, int32_t value) {
    trace("n.b(III)V");
    // Drops cells outside the layer, and cells that arrive before the layer's size is known, when
    // layerTiles is still null.
    if (!layerTiles || column < 0 || row < 0 || column >= layerColumns || row >= layerRows) {
        return;
    }
    // Tile 1 is the fill of the back layer; in front of it a 1 leaves the cell empty.
    if (value == 1 && !loadingLastLayer) {
        value = 0;
    }
    // Cells are stored row by row: with 10 columns, column 3 of row 2 is index 23. a_Li reads them
    // back with the same formula.
    layerTiles[column + row * layerColumns] = static_cast<int16_t>(value);
}

void n::d(int32_t type, int32_t count) {
    trace("n.d(II)V");
    // `count` announces how many objects of the type follow, so the parallel lists grow once here
    // and not with each object. It is only a reservation: the used counts do not change until the
    // objects are placed.
    if (isDecoration(type)) {
        decorationAnimations = grownBy(decorationAnimations, decorationCount, count);
        decorationX = grownBy(decorationX, decorationCount, count);
        decorationY = grownBy(decorationY, decorationCount, count);
        decorationDepths = grownBy(decorationDepths, decorationCount, count);
        layerScratch = grownBy(layerScratch, decorationCount, count);
        // Sprite sets are kept by type and shared by the layers that use them. A set that fails to
        // load stays null, and addDecorations passes over its decorations.
        if (!decorationSets[type]) {
            DecorationSet set = decorationSetOf(type);
            decorationSets[type] = attempt([&] { return make<j2me::d>(set.images, set.bank); });
        }
        decorationSet = decorationSets[type];
        return;
    }
    switch (type) {
    case format::object::ambient:
        grow(ambientActors, ambientCount, count);
        break;
    case format::object::enemy:
        grow(scriptedActors, scriptedCount, count);
        break;
    case format::object::cameraLimit:
        grow(limitX, limitCount, count);
        grow(limitY, limitCount, count);
        grow(limitKind, limitCount, count);
        grow(limitLength, limitCount, count);
        break;
    case format::object::lantern:
        grow(secondActors, secondCount, count);
        break;
    case format::object::door:
        grow(doors, doorCount, count);
        break;
    case format::object::switchActor:
        grow(switches, switchCount, count);
        break;
    case format::object::zone:
        grow(zoneX, zoneCount, count);
        grow(zoneY, zoneCount, count);
        grow(zoneWidth, zoneCount, count);
        grow(zoneHeight, zoneCount, count);
        grow(zoneFlags, zoneCount, count);
        break;
    case format::object::block:
        grow(blocks, blockCount, count);
        break;
    case format::object::script:
        grow(regionX, regionCount, count);
        grow(regionY, regionCount, count);
        grow(regionWidth, regionCount, count);
        grow(regionHeight, regionCount, count);
        grow(regionScripts, regionCount, count);
        break;
    case format::object::trap:
        grow(thirdActors, thirdCount, count);
        break;
    case format::object::breakable:
        grow(fourthActors, fourthCount, count);
        break;
    case format::object::pickupZone:
        grow(dataZoneX, dataZoneCount, count);
        grow(dataZoneY, dataZoneCount, count);
        grow(dataZoneWidth, dataZoneCount, count);
        grow(dataZoneHeight, dataZoneCount, count);
        grow(dataZoneValues, dataZoneCount, count);
        break;
    // Hazards, cell marks, flag lines and the player start end up here: they go into the collision
    // grid or into single fields, so there is no list to grow.
    default:
        break;
    }
}

void n::c(int32_t type, int32_t x, int32_t y) {
    trace("n.c(III)V");
    // Each object's fields follow its type and position in the bit stream. The cases have to read
    // them at exactly these widths and in this order, because the next object begins where the
    // reads stop.
    if (isDecoration(type)) {
        placeDecoration(type, x, y);
        return;
    }
    // Positions arrive in pixels while the collision grid counts tiles: x = 50 with 16-pixel tiles
    // is column 3. Before a tile size is set, both cell numbers are 0 and no division takes place.
    int32_t column = tileWidth > 0 ? x / tileWidth : 0;
    int32_t row = tileHeight > 0 ? y / tileHeight : 0;
    switch (type) {
    case format::object::ambient: {
        // The kind is also the number of the animation the actor shows.
        int32_t kind = a_i(field::ambient::kindBits);
        append(ambientActors, ambientCount, makeActor(propBank(ambientBank), kind, x, y, kind));
        break;
    }
    case format::object::enemy:
        placeEnemy(x, y);
        break;
    case format::object::cameraLimit: {
        int32_t kind = a_i(field::cameraLimit::kindBits);
        // The length stays in tiles; n::b multiplies it by the tile size when it tests the limit
        // against the camera.
        int32_t length = a_i(field::cameraLimit::lengthBits);
        // The parallel lists share one count, so all of them need room before any entry is
        // written, and the count moves after the last write.
        reserveOne(limitCount, limitX, limitY, limitKind, limitLength);
        limitX[limitCount] = x;
        limitY[limitCount] = y;
        limitKind[limitCount] = kind;
        limitLength[limitCount] = length;
        ++limitCount;
        break;
    }
    case format::object::lantern: {
        int32_t value = a_i(field::lantern::lookBits);
        // The actor's kind keeps the whole value while its low two bits pick the animation: a
        // value of 6 gives kind 6 and animation 2.
        Ref<j2me::a> actor = makeActor(propBank(secondListBank), value, x, y, value & 3);
        actor->id = a_i(field::lantern::idBits);
        append(secondActors, secondCount, std::move(actor));
        break;
    }
    case format::object::hazard: {
        int32_t width = a_i(field::hazard::widthBits);
        int32_t height = a_i(field::hazard::heightBits);
        // The rectangle runs right and down from the object's own cell. Width 3 and height 2 at
        // cell (5, 7) flag columns 5 to 7 of rows 7 and 8; a width or height of 0 flags nothing.
        for (int32_t r = row; r < row + height; ++r) {
            for (int32_t k = column; k < column + width; ++k) {
                j2me::q::a(k, r, rectangleFlag);
            }
        }
        break;
    }
    case format::object::door:
        placeDoor(column, row);
        break;
    case format::object::switchActor:
        placeSwitch(x, y);
        break;
    case format::object::cellMark:
        // One bit from the stream chooses between the two flags: set gives 32, clear gives 16.
        j2me::q::a(column, row, a_z() ? 32 : 16);
        break;
    case format::object::flagLine:
        placeFlagLines(column, row);
        break;
    case format::object::zone: {
        // Height comes before width here, the reverse of hazards and pickup zones. Swapping the
        // two reads would swap the zone's sides.
        int32_t height = a_i(field::zone::heightBits);
        int32_t width = a_i(field::zone::widthBits);
        bool flag = a_z();
        reserveOne(zoneCount, zoneX, zoneY, zoneWidth, zoneHeight, zoneFlags);
        zoneX[zoneCount] = x;
        zoneY[zoneCount] = y;
        // The stream gives the size in tiles; it is stored in pixels, like x and y.
        zoneWidth[zoneCount] = width * tileWidth;
        zoneHeight[zoneCount] = height * tileHeight;
        zoneFlags[zoneCount] = flag;
        ++zoneCount;
        break;
    }
    case format::object::playerStart:
        // There is a single start: if a level holds several, the last one decoded stays.
        startX = x;
        startY = y;
        startMirrored = a_z();
        break;
    case format::object::block:
        placeBlock(column, row);
        break;
    case format::object::script:
        placeRegion(x, y);
        break;
    case format::object::trap: {
        int32_t kind = a_i(field::trap::kindBits);
        Ref<j2me::a> actor = makeActor(propBank(thirdListBank), kind, x, y, kind);
        // This bit follows the kind in the stream, so it has to be read after it and before the
        // next object.
        actor->active = a_z();
        append(thirdActors, thirdCount, std::move(actor));
        break;
    }
    case format::object::breakable:
        placeFourthListActor(x, y);
        break;
    case format::object::pickupZone: {
        int32_t width = a_i(field::pickupZone::widthBits);
        int32_t height = a_i(field::pickupZone::heightBits);
        int32_t values = 0;
        for (int32_t k = 0; k < field::pickupZone::valueCount; ++k) {
            // Packs the values into one integer, first value in the highest bits. If the fields
            // were 4 bits wide, 1, 2, 3 would become 0x123. A reader has to unpack with the same
            // width and count.
            values = values << field::pickupZone::valueBits | a_i(field::pickupZone::valueBits);
        }
        reserveOne(dataZoneCount, dataZoneX, dataZoneY, dataZoneWidth, dataZoneHeight, dataZoneValues);
        dataZoneX[dataZoneCount] = x;
        dataZoneY[dataZoneCount] = y;
        dataZoneWidth[dataZoneCount] = width * tileWidth;
        dataZoneHeight[dataZoneCount] = height * tileHeight;
        dataZoneValues[dataZoneCount] = values;
        ++dataZoneCount;
        break;
    }
    default:
        break;
    }
}

void n::placeDecoration(int32_t type, int32_t x, int32_t y) {
    // Both fields are read before the early return below, so a decoration that is left out still
    // uses up its bits and the next object is read from the right place.
    int32_t animation = a_i(decorationSetOf(type).animationBits);
    int32_t depth = a_i(field::depthBits);
    // The blood stains of the mixed scenery give way to the green variant's palette.
    if (greenVeyra && type == format::decoration::mixed &&
        (animation == format::decoration::bloodPool || animation == format::decoration::bloodSplash)) {
        return;
    }
    decorationAnimations = grownBy(decorationAnimations, decorationCount, 1);
    decorationX = grownBy(decorationX, decorationCount, 1);
    decorationY = grownBy(decorationY, decorationCount, 1);
    decorationDepths = grownBy(decorationDepths, decorationCount, 1);
    layerScratch = grownBy(layerScratch, decorationCount, 1);
    decorationAnimations[decorationCount] = static_cast<int16_t>(animation);
    decorationX[decorationCount] = static_cast<int16_t>(x);
    decorationY[decorationCount] = static_cast<int16_t>(y);
    decorationDepths[decorationCount] = static_cast<int8_t>(depth);
    // Keeps the decoration's type, by which addDecorations finds its sprite set once the whole
    // layer is decoded.
    layerScratch[decorationCount] = type;
    ++decorationCount;
}

void n::placeEnemy(int32_t x, int32_t y) {
    // The fields, the two flags and the script have to be read in this order. The actor is made
    // after the last of them, so a read that throws leaves no half-filled enemy in the list.
    int32_t id = a_i(field::enemy::idBits);
    int32_t kind = a_i(field::enemy::kindBits);
    int32_t respawns = a_i(field::enemy::respawnsBits);
    int32_t delay = a_i(field::enemy::respawnDelayBits);
    bool mirrored = a_z();
    bool active = a_z();
    Arr<int8_t> bytes = readScript();
    // No bank and no animation yet: which kinds need sprites is known only after the layers are
    // decoded, and giveEnemiesTheirSprites supplies them in step 30.
    Ref<j2me::a> actor = makeActor(nullptr, kind, x, y, -1);
    actor->id = id;
    actor->respawnsLeft = static_cast<int8_t>(respawns);
    actor->respawnDelay = static_cast<int16_t>(delay);
    // The stream stores the mirrored state and the actor the facing, so the bit is inverted.
    // startFacing keeps the same value beside the position that makeActor stored as the start.
    actor->a_facing(!mirrored);
    actor->startFacing = !mirrored;
    actor->active = active;
    // An enemy whose script length is 0 gets no script object.
    if (bytes->length > 0) {
        actor->script = make<j2me::c>();
        actor->script->a(bytes);
    }
    actor->initialiseEnemy(level);
    actor->b_v();
    // The kind field may hold numbers beyond the known kinds, which must not index kindsPresent.
    // Marking the kind here has its sprites and behaviour table loaded even when the level's
    // presence bits left it out.
    if (kind < kindCount) {
        kindsPresent[kind] = true;
    }
    // The active enemies stand at the front of the list, each group in the order of the level.
    grow(scriptedActors, scriptedCount, 1);
    // An inactive enemy goes to the end. An active one goes after the last active one: in a list
    // of two active and two inactive enemies it takes index 2, and the inactive ones move to 3 and
    // 4.
    int32_t at = scriptedCount;
    if (active) {
        at = 0;
        while (at < scriptedCount && scriptedActors[at]->active) {
            ++at;
        }
        // Moves entries from the end backwards, so none is overwritten before it has been copied.
        // grow has already made room for the one extra entry.
        for (int32_t k = scriptedCount; k > at; --k) {
            scriptedActors[k] = scriptedActors[k - 1];
        }
    }
    scriptedActors[at] = std::move(actor);
    ++scriptedCount;
}

// Past the stream's end every byte reads 0xFF, and a word of those is no instruction: a script
// that runs into the end stops there, within one instruction's operands. So a script keeps the
// bytes its stream still holds and a margin of 0xFF bytes, and a length cut short by the end (up
// to 65535 bytes) costs no more than the stream holds.
Arr<int8_t> n::readScript() {
    constexpr int64_t pastTheEndKept = 64;
    const int32_t claimed = a_i(field::scriptLengthBits);
    // The bits left are rounded up to whole bytes. With 20 bits left that is 3 bytes, plus the
    // margin 67: a claimed length of 65535 is cut to 67, while a claimed length of 10 stays 10.
    const auto length =
        static_cast<int32_t>(std::min<int64_t>(claimed, (bitsLeft() + 7) / 8 + pastTheEndKept));
    Arr<int8_t> bytes = newArray<int8_t>(length);
    for (int32_t k = 0; k < length; ++k) {
        bytes[k] = static_cast<int8_t>(a_i(field::scriptByteBits));
    }
    // For a length of 0 this is an empty array and not null, so placeEnemy can test its length
    // directly.
    return bytes;
}

// A door blocks its footprint while closed: hatches (kinds 0, 2, 5) the object's cell and the two
// to its right; gates the 2 x 5 cells above the object's cell and the cell left of it.
void n::placeDoor(int32_t column, int32_t row) {
    int32_t id = a_i(field::door::idBits);
    int32_t kind = a_i(field::door::kindBits);
    bool open = a_z();
    bool mirrored = a_z();
    // The kind picks the bank and the open bit the animation: 0 for closed, 1 for open. Without
    // sprites, makeActor stores that number as the door's state.
    Ref<j2me::a> door =
        makeActor(propBank(firstDoorBank + kind), kind, column * tileWidth, row * tileHeight, open ? 1 : 0);
    door->id = id;
    door->a_facing(!mirrored);
    bool hatch = kind == 0 || kind == 2 || kind == 5;
    // For an object at column 10, row 8, a hatch covers columns 10 to 12 of row 8, and a gate
    // covers columns 9 and 10 of rows 3 to 7. The bounds are inclusive, as the loops below expect.
    int32_t left = hatch ? column : column - 1;
    int32_t right = hatch ? column + 2 : column;
    int32_t top = hatch ? row : row - 5;
    int32_t bottom = hatch ? row : row - 1;
    for (int32_t r = top; r <= bottom; ++r) {
        for (int32_t k = left; k <= right; ++k) {
            // An open door writes 0 into its footprint, whereas a closed one adds the solid flag
            // there.
            if (open) {
                j2me::q::setCell(k, r, 0);
            } else {
                j2me::q::a(k, r, solid);
            }
        }
    }
    append(doors, doorCount, std::move(door));
}

void n::placeSwitch(int32_t x, int32_t y) {
    int32_t kind = a_i(field::switchActor::kindBits);
    bool on = a_z();
    bool mirrored = a_z();
    int32_t doorIds = 0;
    for (int32_t k = 0; k < field::switchActor::doorCount; ++k) {
        // Packs the ids of the doors into one integer, first id in the highest bits. The number of
        // ids times their width has to fit into 32 bits.
        doorIds = doorIds << field::switchActor::doorIdBits | a_i(field::switchActor::doorIdBits);
    }
    Ref<j2me::a> lever = makeActor(propBank(firstSwitchBank + kind), kind, x, y, on ? 1 : 0);
    // For a switch the id field holds the packed door ids and not a number of its own.
    lever->id = doorIds;
    lever->a_facing(!mirrored);
    append(switches, switchCount, std::move(lever));
}

void n::placeFlagLines(int32_t column, int32_t row) {
    // The stream holds the number of the flag's bit and not the mask: 5 becomes 32.
    int32_t flag = 1 << a_i(field::flagLine::flagBits);
    int32_t up = a_i(field::flagLine::reachBits);
    int32_t down = a_i(field::flagLine::reachBits);
    int32_t left = a_i(field::flagLine::reachBits);
    int32_t right = a_i(field::flagLine::reachBits);
    // The object's own cell is flagged once here, so the arms start at distance 1. Reaches of 2 up
    // and 1 right, with 0 down and left, flag four cells in all.
    j2me::q::a(column, row, flag);
    for (int32_t k = 1; k <= up; ++k) {
        j2me::q::a(column, row - k, flag);
    }
    for (int32_t k = 1; k <= down; ++k) {
        j2me::q::a(column, row + k, flag);
    }
    for (int32_t k = 1; k <= left; ++k) {
        j2me::q::a(column - k, row, flag);
    }
    for (int32_t k = 1; k <= right; ++k) {
        j2me::q::a(column + k, row, flag);
    }
}

// A block stands on the object's cell and the one right of it, two cells high; its position is
// the middle of its bottom edge.
void n::placeBlock(int32_t column, int32_t row) {
    // With 16-pixel tiles, a block at column 4, row 6 makes columns 4 and 5 of rows 4 and 5 solid.
    // Its actor stands at x = 80, y = 96, on the line where row 5 ends.
    for (int32_t k = column; k <= column + 1; ++k) {
        j2me::q::a(k, row - 1, solid);
        j2me::q::a(k, row - 2, solid);
    }
    append(blocks, blockCount,
           makeActor(propBank(blockBank), 0, (column + 1) * tileWidth, row * tileHeight, 0));
}

void n::placeRegion(int32_t x, int32_t y) {
    int32_t width = a_i(field::scriptRegion::widthBits);
    int32_t height = a_i(field::scriptRegion::heightBits);
    Ref<j2me::c> script = make<j2me::c>();
    // A region gets a script object even when the script is empty, unlike an enemy.
    script->a(readScript());
    // This comes after the script has been read, so a read that throws leaves the region lists and
    // their count unchanged.
    reserveOne(regionCount, regionX, regionY, regionWidth, regionHeight, regionScripts);
    regionX[regionCount] = x;
    regionY[regionCount] = y;
    regionWidth[regionCount] = width * tileWidth;
    regionHeight[regionCount] = height * tileHeight;
    regionScripts[regionCount] = std::move(script);
    ++regionCount;
}

void n::placeFourthListActor(int32_t x, int32_t y) {
    // Value, kind, health, damage and the two flags have to be read in this order. The kind is
    // also the animation shown.
    int32_t value = a_i(field::breakable::valueBits);
    int32_t kind = a_i(field::breakable::kindBits);
    int32_t first = a_i(field::breakable::healthBits);
    int32_t second = a_i(field::breakable::damageBits);
    bool mirrored = a_z();
    bool flag = a_z();
    Ref<j2me::a> actor = makeActor(propBank(fourthListBank), kind, x, y, kind);
    actor->id = value;
    // One number from the stream is both the starting health and the maximum.
    actor->health = first;
    actor->maxHealth = first;
    actor->damage = second;
    actor->a_facing(!mirrored);
    actor->active = flag;
    append(fourthActors, fourthCount, std::move(actor));
}

// ---------------------------------------------------------------------------------------------
// Building a layer

Ref<j2me::i> n::a_Li(int32_t resource, bool lastLayer) {
    trace("n.a_Li(IZ)Li;");
    // Has to be set before decoding starts, because n::b consults it for every tile with the value
    // 1.
    loadingLastLayer = lastLayer;
    // Clears what the previous layer left behind. If decoding fails before a size is read, the
    // layer comes out 0 by 0 and does not repeat the previous one.
    layerImage = nullptr;
    layerTiles = nullptr;
    layerColumns = layerRows = layerPixelWidth = layerPixelHeight = 0;
    decorationCount = 0;
    try {
        i(resource);
    } catch (const JavaThrow&) {
        // A damaged stream keeps what was decoded before the damage.
        a_LDataInputStream = nullptr;
    }
    // The view is never larger than the layer, so the scroll range, layer size minus view size,
    // does not go below 0.
    int32_t viewWidth = std::min(W, layerPixelWidth);
    int32_t viewHeight = std::min(playHeight, layerPixelHeight);
    Ref<j2me::v> renderer = j2me::v::a_Lv(viewWidth, viewHeight);
    renderer->a(layerColumns, layerRows, layerImage, tileWidth, tileHeight);
    for (int32_t row = 0; row < layerRows; ++row) {
        for (int32_t column = 0; column < layerColumns; ++column) {
            renderer->a(column, row, layerTiles[column + row * layerColumns]);
        }
    }
    // Decorations go in after the tiles, and before the ring buffer is set up for the back layer.
    addDecorations(*renderer);
    // The back layer covers its whole view, so it can keep the view in a ring buffer.
    if (lastLayer) {
        renderer->a(0, true);
    }
    // These arrays serve one layer at a time and are dropped once the renderer has its tiles and
    // decorations. The sprite sets themselves stay in decorationSets for the next layer.
    layerImage = nullptr;
    layerTiles = nullptr;
    decorationSet = nullptr;
    decorationAnimations = nullptr;
    decorationX = nullptr;
    decorationY = nullptr;
    decorationDepths = nullptr;
    layerScratch = nullptr;
    decorationCount = 0;
    renderer->a_v(0, 0);
    return make<j2me::i>(renderer, layerPixelWidth, layerPixelHeight, viewWidth, viewHeight);
}

// Stamps the decorations into the layer by depth, and within a depth in the order of the level.
void n::addDecorations(j2me::v& renderer) {
    // Goes through the list once per depth, which gives the order without sorting it. Decorations
    // with a depth outside 0 to 15 are not drawn.
    for (int32_t depth = 0; depth < 16; ++depth) {
        for (int32_t k = 0; k < decorationCount; ++k) {
            if (decorationDepths[k] != depth) {
                continue;
            }
            // layerScratch holds the decoration's type, which is the index of its sprite set.
            Ref<j2me::d> set = decorationSets[layerScratch[k]];
            int32_t animation = decorationAnimations[k];
            // Passes over a decoration whose set failed to load or whose animation number, read
            // from the stream, lies outside the bank.
            if (!set || !set->bank || animation < 0 || animation >= set->bank->a()) {
                continue;
            }
            // A temporary sprite works out which frame the animation starts with and where its
            // corner lies for this position. Only the frame and the corner go to the renderer.
            Ref<j2me::o> sprite = make<j2me::o>();
            sprite->a(set->bank);
            sprite->a_v(animation);
            sprite->c_v(decorationX[k]);
            sprite->d_v(decorationY[k]);
            sprite->a_z(0);
            // A frame that cannot be decoded costs this one decoration, not the layer.
            Ref<j2me::p> frame = attempt([&] { return set->bank->a_Lp(sprite->d()); });
            if (frame) {
                int32_t spriteX = sprite->e();
                int32_t spriteY = sprite->f();
                renderer.a(frame, spriteX, spriteY, 0);
            }
        }
    }
}

Arr<Arr<int8_t>> n::a_AAb(Arr<int8_t> data) {
    trace("n.a_AAb([B)[[B");
    // A table takes 34 * 16 = 544 bytes. Bytes beyond that are ignored.
    constexpr int32_t rows = 34;
    constexpr int32_t columns = 16;
    Arr<Arr<int8_t>> table = newArray<Arr<int8_t>>(rows);
    for (int32_t row = 0; row < rows; ++row) {
        table[row] = newArray<int8_t>(columns);
        for (int32_t column = 0; column < columns; ++column) {
            int32_t at = row * columns + column;
            // Entries are stored row by row, so row 2, column 5 is byte 37. Null or short data
            // fills the remaining entries with 0.
            table[row][column] = data && at < data->length ? data[at] : 0;
        }
    }
    return table;
}

// ---------------------------------------------------------------------------------------------
// Loading a level

void n::g(int32_t step) {
    trace("n.g(I)V");
    if (loadTarget != statePlay && loadTarget != stateIntro) {
        return;
    }
    // The steps build on one another and have to run in ascending order. The prop images (8) come
    // before their banks (9), which the level objects take while the layers are decoded (13 and
    // 14). Decoding also marks the enemy kinds that steps 16 to 27 load, and step 30 hands out the
    // sprites those steps loaded.
    switch (step) {
    case 7:
        j2me::f::a();
        break;
    case 8:
        propImages = attempt([] { return j2me::r::a_ALj(propImageSet); });
        break;
    case 9:
        loadPropBanks();
        break;
    case 10:
        loadHud();
        break;
    case 11:
        playerSet = loadSpriteSet(playerImages, playerPalette, playerBank);
        playerMesh = meshOf(playerSet.get(), j2me::m::playerMarkers);
        break;
    case 12:
        openLevelEntry();
        break;
    case 13:
        layerIndex = 0;
        // With a single layer, the first is also the back layer.
        if (layerCount > 0) {
            layers[0] = a_Li(layerResource(0), layerCount == 1);
        }
        break;
    case 14:
        // The member layerIndex is the loop variable on purpose: n::c compares it with
        // collisionLayer while a_Li decodes the layer.
        for (layerIndex = 1; layerIndex < layerCount; ++layerIndex) {
            layers[layerIndex] = a_Li(layerResource(layerIndex), layerIndex == layerCount - 1);
        }
        // The collision layer's number comes from the directory and is brought into range: 5 with
        // three layers gives layer 2. A level without layers has no main layer, which the camera
        // methods test for.
        mainLayer = layerCount > 0 ? layers[clampTo(collisionLayer, 0, layerCount - 1)] : nullptr;
        break;
    case 15:
        I();
        // Gives the player its sprites if it still has none, and starts it in the base state's
        // animation.
        if (player && !player->bank && playerSet && playerSet->bank) {
            static_cast<j2me::o&>(*player.get()).a(playerSet->bank);
            player->a_v(baseState);
        }
        // D creates the camera if needed and sets its bounds, so it has to run before snapCamera,
        // which does nothing without a camera.
        D();
        snapCamera();
        break;
    case 16:
        loadBehaviourTables();
        if (kindsPresent[2]) {
            kindData = attempt([] { return j2me::r::b(kindTwoData); });
        }
        break;
    case 28:
        loadEffects();
        break;
    case 29:
        extraSet = attempt([] { return make<j2me::d>(propImages.get(), pickupBank); });
        extraMesh = meshOf(extraSet.get(), j2me::m::levelSetMarkers);
        break;
    case 30:
        giveEnemiesTheirSprites();
        break;
    default:
        // Steps 17 to 27 load the sprite sets of the kinds 0 to 10 the level uses.
        if (step >= 17 && step < 17 + kindCount) {
            loadKind(step - 17);
        }
        break;
    }
}

void n::openLevelEntry() {
    stallnote::clear();
    // Back to no layers first, so that an early return cannot leave the previous level's entry in
    // place.
    layerCount = 0;
    collisionLayer = 0;
    levelEntryOffset = -1;
    Arr<int8_t> directory = levelDirectory.get();
    if (!directory || directory->length < 1) {
        layers = newArray<Ref<j2me::i>>(0);
        noteNoLayers();
        return;
    }
    // Walk the entries before this level's; a short directory leaves the level without layers.
    int32_t levels = directory[0] & 0xFF;
    int32_t at = 1;
    for (int32_t k = 0; k < levels && at + 2 <= directory->length; ++k) {
        int32_t count = directory[at] & 0xFF;
        if (k == level) {
            // The entry counts only if all its layer numbers lie inside the directory. This is
            // what allows layerResource to read without a check of its own.
            if (at + 2 + 4 * count <= directory->length) {
                layerCount = count;
                collisionLayer = directory[at + 1] & 0xFF;
                levelEntryOffset = at + 2;
            }
            break;
        }
        at += 2 + 4 * count;
    }
    layers = newArray<Ref<j2me::i>>(layerCount);
    if (layerCount == 0) {
        noteNoLayers();
    }
}

// Reads a four-byte number, highest byte first: 00 01 02 03 gives 66051. The masks keep a byte
// above 127 from spreading its sign into the higher bits. `layer` has to be below layerCount, and
// openLevelEntry must have found the level's entry.
int32_t n::layerResource(int32_t layer) {
    Arr<int8_t> directory = levelDirectory.get();
    int32_t at = levelEntryOffset + 4 * layer;
    return (directory[at] & 0xFF) << 24 | (directory[at + 1] & 0xFF) << 16 | (directory[at + 2] & 0xFF) << 8 |
           (directory[at + 3] & 0xFF);
}

void n::loadPropBanks() {
    // The array is made anew even when the images are missing. propBank then returns null for each
    // id, and the objects are placed without sprites.
    propBanks = newArray<Ref<j2me::g>>(propBankCount);
    Arr<Ref<j2me::j>> images = propImages.get();
    if (!images) {
        return;
    }
    for (int32_t id = pickupBank; id <= fourthListBank; ++id) {
        // This id is left out and its slot stays null.
        if (id == pickupBank + 1) {
            continue;
        }
        // The set is only a means of decoding the bank; the bank alone is kept. A failure leaves
        // this one slot null.
        propBanks[id - propImageSet] = attempt([&] { return make<j2me::d>(images, id)->bank; });
    }
}

void n::loadHud() {
    // The HUD set and the banner are made once and kept, so later levels skip this work. A set
    // that failed to load is tried again with the next level.
    if (!hudSet) {
        hudSet = attempt([] { return make<j2me::d>(hudImages, hudBank); });
    }
    if (!veyralustBanner && hudSet && hudSet->bank && bannerIdle < hudSet->bank->a()) {
        veyralustBanner = make<j2me::o>();
        veyralustBanner->a(hudSet->bank);
        veyralustBanner->a_v(bannerIdle);
    }
    makeHudSprites();
}

// A sprite set whose sheet takes the palette of the picture `palette` (-1: its own): the palette
// chunk's bytes get their CRC before the sheet is decoded with them.
Ref<j2me::d> n::loadSpriteSet(int32_t images, int32_t palette, int32_t bank) {
    return attempt([&]() -> Ref<j2me::d> {
        // Without a palette of its own the call needs no chunk, and the sheet keeps its colours.
        if (palette < 0) {
            return make<j2me::d>(images, bank);
        }
        Arr<int8_t> chunk = j2me::r::a_Ab(palette);
        // A chunk under four bytes has no room for a CRC and is left as it is.
        if (chunk && chunk->length >= 4) {
            j2me::s::a(chunk);
        }
        return make<j2me::d>(images, chunk, bank);
    });
}

Ref<j2me::m> n::meshOf(Ref<j2me::d> set, j2me::m::Markers markers) {
    // A negative start marker means that there is no mesh. A null set is accepted, so callers can
    // pass on the result of a failed load.
    if (!set || !set->bank || markers.start < 0) {
        return nullptr;
    }
    return attempt([&] { return j2me::m::a(set->bank, markers.start, markers.end, markers.strip); });
}

void n::loadKind(int32_t kind) {
    // Kinds absent from the level keep their sets and meshes as they are. The entries in
    // kindsPresent are complete here, because the layers were decoded in earlier steps.
    if (!kindsPresent[kind]) {
        return;
    }
    j2me::a::KindResources resources = j2me::a::resourcesOfKind(kind);
    if (resources.bank < 0) {
        return;
    }
    kindSets[kind] = loadSpriteSet(resources.images, resources.palette, resources.bank);
    kindMeshes[kind] = meshOf(kindSets[kind], j2me::m::markersOfKind(kind));
}

void n::loadBehaviourTables() {
    // The position in this list is the table number that behaviourTableNeeded and
    // behaviourTableResource understand. Each table is set to null before the test, so none stays
    // over from another level.
    Arr<Arr<int8_t>>* tables[] = {&behaviourTable0, &behaviourTable1, &behaviourTable2, &behaviourTable3,
                                  &behaviourTable4, &behaviourTable5, &behaviourTable6};
    for (int32_t table = 0; table < 7; ++table) {
        *tables[table] = nullptr;
        if (behaviourTableNeeded(table, kindsPresent.get())) {
            int32_t resource = behaviourTableResource(table, level);
            Arr<int8_t> bytes = attempt([&] { return j2me::r::b(resource); });
            if (bytes) {
                *tables[table] = a_AAb(bytes);
            }
        }
    }
}

// Every enemy of the level starts standing, in behaviour state 1 of its kind's table.
void n::giveEnemiesTheirSprites() {
    for (int32_t k = 0; k < scriptedCount; ++k) {
        Ref<j2me::a> enemy = scriptedActors[k];
        // The kind is a signed 8-bit value from the stream, so both ends are checked before it is
        // used as an index.
        if (enemy->kind >= 0 && enemy->kind < kindCount && kindSets[enemy->kind]) {
            giveBank(*enemy, kindSets[enemy->kind]->bank, 0);
        }
        // These calls also run for an enemy without sprites, so a failed sprite load does not keep
        // it from getting its starting state.
        d(enemy);
        c(enemy, 1);
        a(enemy, format::enemy::stand);
    }
}

// ---------------------------------------------------------------------------------------------
// The camera

void n::D() {
    trace("n.D()V");
    if (!camera) {
        camera = make<j2me::e>();
    }
    // Restores bounded movement on a camera that may be left from an earlier level.
    camera->setBounded(true);
    if (!mainLayer) {
        camera->a(0, 0, 0, 0);
        return;
    }
    // The camera's position is the view's top left corner, so its largest value is the layer's
    // size minus the view's: a layer 1600 wide seen through a view of 240 allows 0 to 1360.
    camera->a(0, 0, mainLayer->width - mainLayer->viewWidth, mainLayer->height - mainLayer->viewHeight);
}

void n::snapCamera() {
    if (!camera) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    cameraTarget(x, y);
    camera->jumpTo(x, y);
    // The layers are scrolled to the camera's own position and not to the wanted one, since the
    // two can differ at the bounds.
    a(camera->x, camera->y);
}

// Where the camera wants to be: ahead of the player in the direction it faces, and above it; in a
// cut-scene between the player and the cut-scene's second actor.
void n::cameraTarget(int32_t& x, int32_t& y) {
    if (!player) {
        // Without a player the camera keeps the target it already has.
        x = camera->targetX;
        y = camera->targetY;
        return;
    }
    if (cutscene && cutsceneFocus) {
        x = (player->x + cutsceneFocus->x) / 2 - halfW;
        y = (player->y + cutsceneFocus->y) / 2 - tileHeight - 2 * thirdH;
        return;
    }
    // Looks two tiles ahead. With 16-pixel tiles and a halfW of 120, a player at x = 500 gives 412
    // when facing right and 348 when facing left.
    x = player->x + (player->facingRight ? 2 * tileWidth : -2 * tileWidth) - halfW;
    y = player->y - tileHeight - 2 * playThird;
}

void n::C() {
    trace("n.C()V");
    if (!camera || !mainLayer) {
        return;
    }
    // The order matters: the views are fitted first because the bounds depend on them, then the
    // limits near the player set the bounds, then the target is chosen, and the layers scroll
    // after the camera has moved.
    fitLayerViews();
    // A locked arena keeps the camera within its own bounds until it is released.
    if (!cutscene && !arenaLocked && player) {
        b(player->x, player->y);
    }
    // Without following, the camera still advances, towards whatever target it was last given.
    if (cameraFollow) {
        int32_t x = 0;
        int32_t y = 0;
        cameraTarget(x, y);
        camera->a(x, y);
    }
    camera->advance(dtWorld);
    a(camera->x, camera->y);
}

void n::b(int32_t playerX, int32_t playerY) {
    trace("n.b(II)V");
    j2me::e& view = *camera.get();
    // Starts from the present bounds. A limit that is in the band but on the wrong side of the
    // player therefore leaves its axis as it was.
    int32_t minX = view.minX;
    int32_t maxX = view.maxX;
    int32_t minY = view.minY;
    int32_t maxY = view.maxY;
    bool horizontalLimit = false;
    bool verticalLimit = false;
    for (int32_t k = 0; k < limitCount; ++k) {
        int32_t lx = limitX[k];
        int32_t ly = limitY[k];
        int32_t kind = limitKind[k];
        // Kinds 2 and 3 are horizontal lines that bound the camera's y; kinds 0 and 1 are vertical
        // lines that bound its x. The length runs right or down from the limit's position.
        if (kind >= 2) {
            int32_t right = lx + limitLength[k] * tileWidth;
            if (right < view.x || lx > view.x + limitBandWidth || ly < view.y ||
                ly > view.y + limitBandHeight) {
                continue;
            }
            verticalLimit = true;
            // Kind 2 above the player becomes the upper bound, held back so that the band still
            // fits the layer: with a height of 800 it is at most 534. Kind 3 below the player
            // becomes the lower bound: a line at y = 500 gives 234. If several limits apply to the
            // same bound, the last in the list decides.
            if (kind == 2 && ly < playerY) {
                minY = std::min(ly, mainLayer->height - limitBandHeight);
            } else if (kind == 3 && ly > playerY) {
                maxY = ly - limitBandHeight;
            }
        } else {
            int32_t bottom = ly + limitLength[k] * tileHeight;
            if (bottom < view.y || ly > view.y + limitBandHeight || lx < view.x ||
                lx > view.x + limitBandWidth) {
                continue;
            }
            horizontalLimit = true;
            // The same rule sideways: kind 1 to the right of the player bounds maxX, and kind 0 to
            // the left bounds minX. A player level with the line changes neither.
            if (kind == 1 && lx > playerX) {
                maxX = lx - limitBandWidth;
            } else if (kind == 0 && lx < playerX) {
                minX = std::min(lx, mainLayer->width - limitBandWidth);
            }
        }
    }
    // With no limit in the band, the axis is free again over the whole layer. Each axis is
    // released on its own.
    if (!horizontalLimit) {
        minX = 0;
        maxX = mainLayer->width - mainLayer->viewWidth;
    }
    if (!verticalLimit) {
        minY = 0;
        maxY = mainLayer->height - mainLayer->viewHeight;
    }
    view.a(minX, minY, maxX, maxY);
}

void n::a(int32_t x, int32_t y) {
    trace("n.a(II)V");
    if (!mainLayer) {
        return;
    }
    int32_t mainRangeX = mainLayer->width - mainLayer->viewWidth;
    int32_t mainRangeY = mainLayer->height - mainLayer->viewHeight;
    for (int32_t k = 0; k < layerCount; ++k) {
        j2me::i* layer = layers[k].get();
        if (!layer) {
            continue;
        }
        // The main layer moves exactly with the camera, so what is drawn at world positions stays
        // on its tiles. The other layers get their share from parallax.
        if (layer == mainLayer.get().get()) {
            layer->renderer->a_v(x, y);
            continue;
        }
        layer->renderer->a_v(parallax(x, mainRangeX, layer->width - layer->viewWidth),
                             parallax(y, mainRangeY, layer->height - layer->viewHeight));
    }
}

// ---------------------------------------------------------------------------------------------
// The play screen's world: the logical width's changes and the actor draw

// A change of the logical width during a level gives every layer the view the new screen calls
// for; the camera's bounds follow the main layer's new view.
void n::fitLayerViews() {
    if (!mainLayer || (mainLayer->viewWidth == std::min(W, mainLayer->width) &&
                       mainLayer->viewHeight == std::min(playHeight, mainLayer->height))) {
        return;
    }
    for (int32_t k = 0; k < layerCount; ++k) {
        j2me::i* layer = layers[k].get();
        if (!layer) {
            continue;
        }
        layer->viewWidth = std::min(W, layer->width);
        layer->viewHeight = std::min(playHeight, layer->height);
        j2me::v& renderer = *layer->renderer;
        renderer.viewWidth = layer->viewWidth;
        renderer.viewHeight = layer->viewHeight;
        // The ring buffer was made for the old view size, so it is released and set up again with
        // the same background.
        if (renderer.buffered) {
            renderer.releaseBuffer();
            renderer.a(renderer.background, true);
        }
    }
    // The bounds depend on the main layer's view, so they are set again after the loop has changed
    // it. The layers then scroll to the camera's position under their new ranges.
    D();
    if (camera) {
        a(camera->x, camera->y);
    }
}

void n::a(Ref<Graphics> g, Ref<j2me::a> actor) {
    trace("n.a(Ljavax/microedition/lcdui/Graphics;La;)V");
    // An actor without sprites still exists in the level but has nothing to draw.
    if (!actor->bank) {
        return;
    }
    j2me::o& sprite = *actor;
    int32_t t = sprite.g();
    // Each call in its own statement keeps the game's left-to-right call order on every compiler.
    int32_t left = sprite.e();
    left += sprite.a_i(t);
    int32_t top = sprite.f();
    top += sprite.b_i(t);
    int32_t cameraX = camera ? camera->x : 0;
    int32_t cameraY = camera ? camera->y : 0;
    // Skips an actor whose frame lies wholly outside the view; a frame that merely touches the
    // edge counts as outside. With the camera at x = 100 and W = 240, a left edge of 340 or more
    // is out, as is a right edge of 100 or less.
    if (left >= cameraX + W || top >= cameraY + playHeight || left + sprite.c_i(t) <= cameraX ||
        top + sprite.d_i(t) <= cameraY) {
        return;
    }
    // The two PortConfig calls enclose the draw. An early return between them would leave the
    // actor setting on for whatever is drawn next.
    PortConfig::actor(actor);
    sprite.a(g);
    PortConfig::world();
}

} // namespace j2me
