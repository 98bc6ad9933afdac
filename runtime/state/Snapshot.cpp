/*
 * Turns the object graph reachable from a set of roots into one block of bytes and back. Writing
 * walks the graph twice: the first walk numbers the objects and adds up sizes, the second fills a
 * block of exactly that size and fails if anything differs. Reading makes all objects, fills their
 * fields, tries the roots dry, asks the caller, and only then replaces the live roots and empties
 * the old graph. Both directions find an object's callbacks in one process-wide registry, so its
 * types have to be registered before the first snapshot. Images that cannot change may go by
 * number through a second process-wide list.
 */
#include "runtime/state/Snapshot.h"

#include "runtime/lang/String.h"
#include "runtime/lang/System.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"
#include "runtime/media/Player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>

namespace j2me {

namespace {

constexpr char snapshotMagic[8] = {'V', 'P', 'S', 'N', 'A', 'P', 0, 0};
constexpr uint32_t snapshotVersion = StateCodec::currentVersion;
// readInto accepts versions from this one up to snapshotVersion, both included.
constexpr uint32_t oldestReadableVersion = 1;

// Codecs keep pointers to the ObjectType values in byType. An unordered_map leaves its elements in
// place when it grows, so later registrations do not invalidate them. Erasing an entry would.
struct TypeRegistry {
    std::unordered_map<std::type_index, ObjectType> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
};

TypeRegistry& registry() {
    // Allocated once and not deleted, so it stays usable while other static objects are destroyed
    // at exit.
    static TypeRegistry* types = new TypeRegistry();
    return *types;
}

// The decoded images in-process snapshots name by number. They stay for the rest of the process:
// a snapshot in the rewind ring may still name an image the game has let go of.
struct SharedImages {
    // The number of an image is its index here, so entries may only be appended. The reference
    // held also keeps an image's address from being reused, which would make `numbers` answer for
    // the wrong image.
    std::vector<Ref<Image>> images;
    std::unordered_map<const Image*, uint32_t> numbers;
};

SharedImages& sharedImages() {
    static SharedImages* shared = new SharedImages();
    return *shared;
}

// Names this process's in-process snapshots, so that one that reached another process is refused.
uint64_t thisRun() {
    static const uint64_t run = [] {
        uint64_t mixed = reinterpret_cast<uintptr_t>(&sharedImages()) ^ 0x9E3779B97F4A7C15ull;
        mixed ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Zero in a snapshot's head means that it shares no images, so a run may not be called
        // zero.
        return mixed == 0 ? 1 : mixed;
    }();
    return run;
}

// Looks up the exact dynamic type. An object of a class derived from a registered one is not found
// and needs a registration of its own.
const ObjectType* registeredTypeOf(const Object& object) {
    auto found = registry().byType.find(std::type_index(typeid(object)));
    return found == registry().byType.end() ? nullptr : &found->second;
}

} // namespace

void registerObjectType(std::type_index type, const ObjectType& description) {
    TypeRegistry& types = registry();
    // Refusing when either key is taken keeps the two maps in step: readInto goes from a name to
    // byType.at(), which would throw if the type were missing.
    if (types.byType.count(type) != 0 || types.byName.count(description.name) != 0) {
        return;
    }
    // The description keeps its name as a view, so the characters must live as long as the
    // registry, as a string literal does. Only the key in byName is a copy.
    types.byType.emplace(type, description);
    types.byName.emplace(std::string(description.name), type);
}

// Probes slot by slot from the hashed place until it meets the object or an empty slot. A null
// object must not be passed, since null marks an empty slot; idOf deals with null first.
ObjectNumbers::Found ObjectNumbers::numberOf(const Object* object, uint32_t next) {
    // At least half the slots stay empty, which is what ends the loop below. With no table yet, 2
    // > 0 makes the first one; with 8192 slots, the call made when 4096 are used doubles it.
    if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = slotOf(object);; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.object == object) {
            return {slot.number, false};
        }
        if (slot.object == nullptr) {
            slot = {object, next};
            ++used_;
            return {next, true};
        }
    }
}

// The address's high bits after a multiplication by the golden ratio: objects are aligned, so the
// low bits of an address (and of its product) say little.
std::size_t ObjectNumbers::slotOf(const Object* object) const {
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ull;
    // With indexBits_ at 13 the shift is 51 and leaves 0 to 8191, exactly the table's range. At 0
    // it would be a shift by 64, which is undefined, so a table must exist before this is called.
    return static_cast<std::size_t>(mixed >> (64 - indexBits_));
}

void ObjectNumbers::grow() {
    std::vector<Slot> old = std::move(slots_);
    // The first table has 2^13 = 8192 slots, and each later one twice as many as the one before.
    indexBits_ = std::max(indexBits_ + 1, 13);
    slots_.assign(std::size_t{1} << indexBits_, Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
        if (slot.object != nullptr) {
            // Passing the old number as `next` lets the object keep it. The old entries fill at
            // most a quarter of the new table, so this call does not grow it again. It also counts
            // used_ up from zero.
            numberOf(slot.object, slot.number);
        }
    }
}

void StateCodec::fail(std::string text) {
    if (error_.empty()) {
        error_ = std::move(text);
    }
}

void StateCodec::failOverrun() {
    fail("the game changed while its snapshot was written");
}

// Also reached by every getRaw after an earlier failure, so a caller can go on with defined values
// and check failed() later.
void StateCodec::failShort(void* data, std::size_t size) {
    fail("the snapshot ends early");
    std::memset(data, 0, size);
}

// Gives null for an unregistered type. That answer is not cached, so only types that were found
// take up an entry.
const ObjectType* StateCodec::typeOf(const Object& object) {
    const std::type_info* info = &typeid(object);
    if (auto cached = typeCache_.find(info); cached != typeCache_.end()) {
        return cached->second;
    }
    const ObjectType* type = registeredTypeOf(object);
    if (type != nullptr) {
        typeCache_.emplace(info, type);
    }
    return type;
}

bool StateCodec::readTruth() {
    uint8_t byte = 0;
    getRaw(&byte, 1);
    if (byte > 1) {
        fail("a true-or-false value of the snapshot is neither");
        return false;
    }
    return byte == 1;
}

// Truths are read one at a time because each byte has to be checked before it may become a bool. A
// dry read checks them too but leaves the array alone.
void StateCodec::readTruths(bool* first, std::size_t count) {
    if (in_.size() < count || failed()) {
        fail("the snapshot ends early");
        if (mode_ == Mode::Read) {
            std::fill(first, first + count, false);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        bool truth = readTruth();
        if (mode_ == Mode::Read) {
            first[i] = truth;
        }
    }
}

// A dry read passes over runs of numbers with this, so it notices missing bytes without storing
// anything.
void StateCodec::skip(std::size_t size) {
    if (in_.size() < size) {
        fail("the snapshot ends early");
        return;
    }
    in_ = in_.subspan(size);
}

// Gives the count to use: the caller's own when writing or clearing, the stored one when reading,
// and 0 after a failure. An elementSize of 0 turns the check against the remaining bytes off.
uint32_t StateCodec::length(uint32_t written, std::size_t elementSize) {
    if (mode_ == Mode::Clear) {
        return written;
    }
    uint32_t count = written;
    Mode mode = mode_;
    if (mode_ == Mode::ReadDry) {
        mode_ = Mode::Read; // a length is always needed, also while the roots are only checked
    }
    value(count);
    mode_ = mode;
    // The product is taken in 64 bits so that it cannot wrap. With 100 bytes left and elements of
    // 4, a count of 25 passes and 26 fails. The INT32_MAX limit is there because array lengths are
    // signed 32-bit numbers.
    if (reading() && elementSize > 0 && (count > INT32_MAX || uint64_t{count} * elementSize > in_.size())) {
        fail("the snapshot holds a length larger than itself");
        return 0;
    }
    return count;
}

void StateCodec::text(std::u16string& field) {
    uint32_t count = length(static_cast<uint32_t>(field.size()), 2);
    if (reading()) {
        // Read into a string of its own, so that a dry read moves past the text while the live
        // field stays as it was.
        std::u16string read(count, u'\0');
        values(read.data(), count);
        if (mode_ == Mode::Read) {
            field = std::move(read);
        }
    } else {
        values(field.data(), field.size());
    }
}

void StateCodec::bytes(std::vector<uint8_t>& field) {
    uint32_t count = length(static_cast<uint32_t>(field.size()), 1);
    if (reading()) {
        std::vector<uint8_t> read(count);
        values(read.data(), count);
        if (mode_ == Mode::Read) {
            field = std::move(read);
        }
    } else {
        values(field.data(), field.size());
    }
}

// Writing needs `held` to be set. Reading sets it only on success, so a caller that passes an
// empty reference finds it still null after a failure.
void StateCodec::fixedImage(Ref<Object>& held) {
    SharedImages& shared = sharedImages();
    if (!reading()) {
        auto& image = static_cast<Image&>(*held);
        // A mutable image is written with its pixels even in a snapshot that shares images, since
        // the list would show its later pixels and not those of this moment.
        uint8_t byNumber = sharesImages() && !image.mutableImage ? 1 : 0;
        value(byNumber);
        if (byNumber != 0) {
            auto [where, added] =
                shared.numbers.try_emplace(&image, static_cast<uint32_t>(shared.images.size()));
            if (added) {
                shared.images.push_back(Ref<Image>::retain(&image));
            }
            uint32_t number = where->second;
            value(number);
            return;
        }
        value(image.width);
        value(image.height);
        value(image.mutableImage);
        value(image.hasAlpha);
        length(static_cast<uint32_t>(image.pixels.size()), 0);
        values(image.pixels.data(), image.pixels.size());
        return;
    }
    uint8_t byNumber = 0;
    value(byNumber);
    if (byNumber != 0) {
        uint32_t number = 0;
        value(number);
        // A snapshot whose run is 0 may not name images at all, so the flag is checked as well as
        // the range.
        if (!sharesImages() || number >= shared.images.size()) {
            fail("the snapshot names an image this run does not have");
            return;
        }
        held = shared.images[number];
        return;
    }
    Ref<Image> image = make<Image>();
    value(image->width);
    value(image->height);
    value(image->mutableImage);
    value(image->hasAlpha);
    uint32_t count = length(0, 4);
    // Signs are checked before the casts, and the product is taken in 64 bits. In 32 bits, 65536
    // by 65536 would wrap to 0 and agree with an image that has no pixels.
    if (failed() || image->width < 0 || image->height < 0 ||
        uint64_t(image->width) * uint64_t(image->height) != count) {
        fail("an image of the snapshot has pixels that do not fit its size");
        return;
    }
    image->pixels.resize(count);
    values(image->pixels.data(), count);
    held = image;
}

uint32_t StateCodec::idOf(Object* object) {
    if (object == nullptr) {
        return 0;
    }
    // Numbers start at 1 because 0 stands for null. The third object met gets number 3 and sits at
    // order_[2]; objectOf undoes the same offset when reading.
    const ObjectNumbers::Found found = ids_.numberOf(object, static_cast<uint32_t>(order_.size() + 1));
    if (found.added) {
        // Adding the object here is what makes the loop in measure reach it later and write its
        // record.
        order_.push_back(object);
    }
    return found.number;
}

uint32_t StateCodec::readId() {
    uint32_t id = 0;
    // Read raw and not through value(), which stores nothing in a dry read. The number is needed
    // there too, to check the object's type against its field.
    getRaw(&id, sizeof id);
    return id;
}

Object* StateCodec::objectOf(uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    // made_ holds all objects before any field is read, so a number beyond it is damage and not a
    // reference to a later object.
    if (id > made_.size()) {
        fail("the snapshot refers to an object it does not hold");
        return nullptr;
    }
    return made_[id - 1].get();
}

std::size_t StateCodec::measure(const std::function<void(StateCodec&)>& roots) {
    // Parts without an address make putRaw add up sizes and copy nothing.
    rootsPart_ = creationPart_ = contentsPart_ = Part{};
    out_ = &rootsPart_;
    roots(*this);
    std::unordered_map<const ObjectType*, uint16_t> typeIndex;
    // Contents reach further objects: the list grows while it is walked.
    for (std::size_t i = 0; i < order_.size() && !failed(); ++i) {
        // The reference is to the object, not to the list's element, so order_ may move its
        // storage when contents() adds to it.
        Object& object = *order_[i];
        const ObjectType* type = typeOf(object);
        if (type == nullptr) {
            fail(std::string("an object of a type snapshots do not know: ") + typeid(object).name());
            break;
        }
        // Types are numbered in the order they are first met, and the index is stored in 16 bits.
        auto [where, added] = typeIndex.try_emplace(type, static_cast<uint16_t>(types_.size()));
        if (added) {
            types_.push_back(type);
        }
        typeIndexes_.push_back(where->second);
        // Creation records and contents are two separate parts of the block, so the target is
        // switched twice for each object.
        out_ = &creationPart_;
        value(where->second);
        type->writeCreation(*this, object);
        out_ = &contentsPart_;
        type->contents(*this, object);
    }
    if (failed()) {
        return 0;
    }
    // The two eights are the length fields in front of the contents and the roots. The sum has to
    // follow the parts laid out in writeMeasured.
    return headSize() + creationPart_.size + 8 + contentsPart_.size + 8 + rootsPart_.size;
}

std::size_t StateCodec::headSize() const {
    // Magic, version, run and type count take 8 + 4 + 8 + 4 = 24 bytes, and the object count at
    // the end takes 4. With the types "String" and "int[]" the head is 24 + 8 + 7 + 4 = 43 bytes.
    // A field added to the head must be counted here, or the check in writeMeasured fails.
    std::size_t size = sizeof snapshotMagic + 4 + 8 + 4;
    for (const ObjectType* type : types_) {
        size += 2 + type->name.size();
    }
    return size + 4;
}

void StateCodec::writeMeasured(std::span<uint8_t> out, const std::function<void(StateCodec&)>& roots) {
    // Fixed before the walk: only these objects were measured and have an entry in typeIndexes_.
    const std::size_t objects = order_.size();
    Part head{out.data(), 0, headSize()};
    // Each part starts where the room of the one before ends, so the parts fill the block without
    // gaps.
    Part creation{head.at + head.room, 0, creationPart_.size};
    Part contentsLength{creation.at + creation.room, 0, 8};
    Part contents{contentsLength.at + contentsLength.room, 0, contentsPart_.size};
    Part rootsLength{contents.at + contents.room, 0, 8};
    Part rootsPart{rootsLength.at + rootsLength.room, 0, rootsPart_.size};

    out_ = &head;
    putRaw(snapshotMagic, sizeof snapshotMagic);
    putNumber(snapshotVersion);
    putNumber(sharedRun_);
    putNumber(static_cast<uint32_t>(types_.size()));
    for (const ObjectType* type : types_) {
        putNumber(static_cast<uint16_t>(type->name.size()));
        putRaw(type->name.data(), type->name.size());
    }
    putNumber(static_cast<uint32_t>(objects));
    out_ = &contentsLength;
    putNumber(static_cast<uint64_t>(contentsPart_.size));
    out_ = &rootsLength;
    putNumber(static_cast<uint64_t>(rootsPart_.size));

    // The same walk as the measuring one meets the same objects in the same order.
    out_ = &rootsPart;
    roots(*this);
    for (std::size_t i = 0; i < objects && !failed(); ++i) {
        Object& object = *order_[i];
        const ObjectType* type = types_[typeIndexes_[i]];
        out_ = &creation;
        putNumber(typeIndexes_[i]);
        type->writeCreation(*this, object);
        out_ = &contents;
        type->contents(*this, object);
    }
    // Putting too much already fails in putRaw; this also catches a part that came out shorter
    // than measured and would leave a gap. The two length parts are left out, as each gets exactly
    // one number of 8 bytes.
    for (const Part* part : {&head, &creation, &contents, &rootsPart}) {
        if (part->size != part->room) {
            fail("the game changed while its snapshot was written");
        }
    }
    // A new object would have a number that references use but no record in the block.
    if (order_.size() != objects) {
        fail("the game changed while its snapshot was written");
    }
}

sys::Result<std::vector<uint8_t>> StateCodec::write(const std::function<void(StateCodec&)>& roots,
                                                    Images images) {
    StateCodec codec(Mode::Write);
    // Set before measuring, because fixedImage asks for it in both walks and the sizes depend on
    // the answer.
    codec.sharedRun_ = images == Images::SharedInProcess ? thisRun() : 0;
    const std::size_t size = codec.measure(roots);
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    std::vector<uint8_t> block(size);
    codec.writeMeasured(block, roots);
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    return block;
}

sys::Result<std::size_t> StateCodec::writeInto(std::span<uint8_t> out,
                                               const std::function<void(StateCodec&)>& roots, Images images) {
    StateCodec codec(Mode::Write);
    codec.sharedRun_ = images == Images::SharedInProcess ? thisRun() : 0;
    const std::size_t size = codec.measure(roots);
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    // Checked before anything is written, so a buffer that is too small is left as it was. After a
    // failure in the second walk it may be partly filled.
    if (size > out.size()) {
        return sys::makeError("the snapshot of " + std::to_string(size) + " bytes does not fit into " +
                              std::to_string(out.size()));
    }
    codec.writeMeasured(out.first(size), roots);
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    return size;
}

std::vector<std::pair<Ref<Object>, const ObjectType*>>
StateCodec::liveObjects(const std::function<void(StateCodec&)>& roots) {
    StateCodec codec(Mode::Write);
    Part measured; // nothing is kept: only the objects reached count
    codec.out_ = &measured;
    roots(codec);
    std::vector<std::pair<Ref<Object>, const ObjectType*>> held;
    // The list grows while it is walked, as in measure.
    for (std::size_t i = 0; i < codec.order_.size(); ++i) {
        Object& object = *codec.order_[i];
        const ObjectType* type = codec.typeOf(object);
        // Holding each object keeps it alive while readInto replaces the roots. An unregistered
        // type does not fail here: the object is listed with a null type, and what it refers to is
        // not followed.
        held.emplace_back(Ref<Object>::retain(&object), type);
        if (type != nullptr) {
            type->contents(codec, object);
        }
    }
    return held;
}

// Every failure before beforeApply returns leaves the live roots untouched. On an error the caller
// must call releaseMade for the objects made so far.
sys::Result<void> StateCodec::readInto(StateCodec& codec, std::span<const uint8_t> snapshot,
                                       const std::function<void(StateCodec&)>& roots,
                                       const std::function<sys::Result<void>()>& beforeApply) {
    codec.in_ = snapshot;
    char magic[8] = {};
    codec.getRaw(magic, sizeof magic);
    if (codec.failed() || std::memcmp(magic, snapshotMagic, sizeof magic) != 0) {
        return sys::makeError("not a snapshot of this program");
    }
    uint32_t version = 0;
    codec.value(version);
    if (version < oldestReadableVersion || version > snapshotVersion) {
        return sys::makeError("a snapshot of another version (" + std::to_string(version) + ")");
    }
    codec.version_ = version;
    codec.value(codec.sharedRun_);
    if (codec.sharedRun_ != 0 && codec.sharedRun_ != thisRun()) {
        return sys::makeError("a snapshot that only the run which took it can restore");
    }
    // Every type name takes at least the 2 bytes of its length, and every object below at least
    // the 2 of its type index. This bounds both counts by the bytes left, and so the memory
    // reserved.
    uint32_t typeCount = codec.length(0, 2);
    std::vector<const ObjectType*> types;
    for (uint32_t i = 0; i < typeCount && !codec.failed(); ++i) {
        uint16_t size = 0;
        codec.value(size);
        std::string name(size, '\0');
        codec.values(name.data(), name.size());
        auto found = registry().byName.find(name);
        if (found == registry().byName.end()) {
            codec.fail("the snapshot holds objects of an unknown type: " + name);
            break;
        }
        types.push_back(&registry().byType.at(found->second));
    }
    uint32_t objectCount = codec.length(0, 2);
    codec.made_.reserve(objectCount);
    codec.madeTypes_.reserve(objectCount);
    for (uint32_t i = 0; i < objectCount && !codec.failed(); ++i) {
        uint16_t index = 0;
        codec.value(index);
        if (index >= types.size()) {
            codec.fail("the snapshot names a type it does not list");
            break;
        }
        Ref<Object> made = types[index]->create(codec);
        if (!made && !codec.failed()) {
            codec.fail("an object of the snapshot could not be made");
        }
        // Pushed even when null, so that made_ and madeTypes_ keep the same length. releaseMade
        // passes over the null.
        codec.made_.push_back(std::move(made));
        codec.madeTypes_.push_back(types[index]);
    }
    uint64_t contentsSize = 0;
    codec.value(contentsSize);
    std::size_t contentsLeft = codec.in_.size();
    // Fields are read only after the last object is made, so a reference may point forward or
    // close a cycle.
    for (std::size_t i = 0; i < codec.made_.size() && !codec.failed(); ++i) {
        codec.madeTypes_[i]->contents(codec, *codec.made_[i]);
    }
    // With 500 bytes left before the loop and 120 after it, the objects took 380, and the stored
    // length must say the same.
    if (!codec.failed() && contentsLeft - codec.in_.size() != contentsSize) {
        codec.fail("the snapshot's objects do not fill their block");
    }
    uint64_t rootsSize = 0;
    codec.value(rootsSize);
    if (!codec.failed() && rootsSize != codec.in_.size()) {
        codec.fail("the snapshot's roots do not fill their block");
    }
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    // Kept because the roots are read twice from the same place.
    const std::span<const uint8_t> rootBlock = codec.in_;
    codec.mode_ = Mode::ReadDry;
    roots(codec);
    // Bytes left over mean that the roots callback walks other fields than the one that wrote the
    // block.
    if (!codec.failed() && !codec.in_.empty()) {
        codec.fail("the snapshot's roots are not those of this game");
    }
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    // The last point at which a restore can be refused without a change to the live game.
    if (sys::Result<void> applying = beforeApply(); !applying.ok()) {
        return applying;
    }
    // Collected before the roots are overwritten, since afterwards nothing would lead to the old
    // objects.
    const std::vector<std::pair<Ref<Object>, const ObjectType*>> previous = liveObjects(roots);
    codec.mode_ = Mode::Read;
    codec.in_ = rootBlock;
    roots(codec);
    StateCodec clear(Mode::Clear);
    // Runs after the new roots are in place. A shared image can belong to both graphs, but the
    // contents callback of Image does nothing, so clearing the old graph does not harm it.
    for (const auto& [object, type] : previous) {
        if (type != nullptr) {
            type->contents(clear, *object);
        }
    }
    if (codec.failed()) {
        return sys::makeError(codec.error());
    }
    return {};
}

// The objects of a snapshot that failed let go of each other, so that their cycles are freed.
void StateCodec::releaseMade() {
    StateCodec clear(Mode::Clear);
    for (std::size_t i = 0; i < made_.size(); ++i) {
        if (made_[i]) {
            madeTypes_[i]->contents(clear, *made_[i]);
        }
    }
    made_.clear();
    madeTypes_.clear();
}

sys::Result<void> StateCodec::read(std::span<const uint8_t> snapshot,
                                   const std::function<void(StateCodec&)>& roots,
                                   const std::function<sys::Result<void>()>& beforeApply) {
    StateCodec codec(Mode::Read);
    sys::Result<void> restored = readInto(codec, snapshot, roots, beforeApply);
    // This covers a refusal by beforeApply as well as damage: in both cases the objects made may
    // refer to each other.
    if (!restored) {
        codec.releaseMade();
    }
    return restored;
}

namespace {

template <class T> Ref<Object> makeBlank() {
    return make<T>();
}

struct RandomFields {
    void operator()(StateCodec& codec, Random& random) const { codec.value(random.seed); }
};
struct ThreadFields {
    void operator()(StateCodec& codec, Thread& thread) const { codec.value(thread.target); }
};
// The order of the fields in this and the other walkers is their layout in the snapshot, which has
// no field names. Adding, removing or reordering one changes the format, so it needs a new version
// and a check with has().
struct FontFields {
    void operator()(StateCodec& codec, Font& font) const {
        codec.value(font.face);
        codec.value(font.style);
        codec.value(font.size);
    }
};
struct GraphicsFields {
    void operator()(StateCodec& codec, Graphics& g) const {
        codec.value(g.target);
        codec.value(g.font);
        codec.value(g.clipX);
        codec.value(g.clipY);
        codec.value(g.clipW);
        codec.value(g.clipH);
        codec.value(g.translateX);
        codec.value(g.translateY);
        codec.value(g.color);
    }
};
struct VolumeFields {
    void operator()(StateCodec& codec, VolumeControl& volume) const {
        codec.value(volume.level);
        codec.value(volume.muted);
    }
};
// The sound data is part of the contents here, so a blank player is enough to start from. Clearing
// drops only the volume control, the one reference among these fields.
struct PlayerFields {
    void operator()(StateCodec& codec, Player& player) const {
        codec.bytes(player.data);
        codec.value(player.kind);
        codec.value(player.state);
        codec.value(player.loopCount);
        codec.value(player.volumeControl);
    }
};
// The buffer is a reference, so a stream and any other holder of the same array still share it
// after a restore.
struct ByteStreamFields {
    void operator()(StateCodec& codec, ByteArrayInputStream& stream) const {
        codec.value(stream.buf);
        codec.value(stream.pos);
        codec.value(stream.markPosition);
        codec.value(stream.count);
    }
};
struct DataStreamFields {
    void operator()(StateCodec& codec, DataInputStream& stream) const { codec.value(stream.in); }
};
// For types that carry no state into a snapshot. They still get a number and a creation record, so
// that shared references to one object stay shared.
struct NoFields {
    template <class T> void operator()(StateCodec&, T&) const {}
};

// An image with its pixels, or a decoded one (which never changes) by its number in the process's
// list when the snapshot stays in the process.
void registerImage() {
    ObjectType type;
    type.name = "Image";
    type.create = [](StateCodec& codec) -> Ref<Object> {
        Ref<Object> image;
        codec.fixedImage(image);
        // Still null if fixedImage failed, which is how create reports it.
        return image;
    };
    type.writeCreation = [](StateCodec& codec, Object& object) {
        Ref<Object> image = Ref<Object>::retain(&object);
        codec.fixedImage(image);
    };
    // A mutable image's pixels change after it is made; they are in its creation record, which is
    // written when the snapshot is, so nothing is left for the contents.
    type.contents = [](StateCodec&, Object&) {
    };
    registerObjectType<Image>(type);
}

void registerString() {
    ObjectType type;
    type.name = "String";
    // The text belongs to the creation record because a String receives it when it is made.
    type.create = [](StateCodec& codec) -> Ref<Object> {
        std::u16string text;
        codec.text(text);
        return codec.failed() ? nullptr : Ref<Object>(make<String>(std::move(text)));
    };
    type.writeCreation = [](StateCodec& codec, Object& object) {
        std::u16string text = static_cast<String&>(object).text();
        codec.text(text);
    };
    type.contents = [](StateCodec&, Object&) {
    };
    registerObjectType<String>(type);
}

void registerStringBuffer() {
    ObjectType type;
    type.name = "StringBuffer";
    type.create = [](StateCodec& codec) -> Ref<Object> {
        std::u16string text;
        codec.text(text);
        // The text is put back through append(). After a failed read it is empty, and the buffer
        // returned is let go of with the other objects.
        Ref<StringBuffer> buffer = make<StringBuffer>();
        for (char16_t c : text) {
            buffer->append(c);
        }
        return buffer;
    };
    type.writeCreation = [](StateCodec& codec, Object& object) {
        std::u16string text = static_cast<StringBuffer&>(object).text();
        codec.text(text);
    };
    type.contents = [](StateCodec&, Object&) {
    };
    registerObjectType<StringBuffer>(type);
}

// A type that is made blank and walked through its fields alone.
template <class T, class Fields, Ref<Object> (*Create)()> void registerFields(std::string_view name) {
    ObjectType type;
    type.name = name;
    type.create = [](StateCodec&) {
        return Create();
    };
    type.writeCreation = [](StateCodec&, Object&) {
    };
    type.contents = [](StateCodec& codec, Object& object) {
        Fields{}(codec, static_cast<T&>(object));
    };
    registerObjectType<T>(type);
}

Ref<Object> blankThread() {
    return make<Thread>(nullptr);
}
Ref<Object> blankFont() {
    return make<Font>(0, 0, 0);
}
// The empty image only satisfies the constructor; GraphicsFields then sets the real target, along
// with the font and the clip.
Ref<Object> blankGraphics() {
    return make<Graphics>(make<Image>());
}
Ref<Object> blankByteStream() {
    return make<ByteArrayInputStream>(newArray<int8_t>(0));
}
Ref<Object> blankDataStream() {
    return make<DataInputStream>(nullptr);
}

} // namespace

// These names are stored in snapshots, and readInto looks types up by them. Renaming one makes
// earlier snapshots that hold such objects fail as having an unknown type.
void registerRuntimeObjectTypes() {
    registerString();
    registerStringBuffer();
    registerImage();
    registerFields<Object, NoFields, makeBlank<Object>>("Object");
    registerFields<Random, RandomFields, makeBlank<Random>>("Random");
    registerFields<Thread, ThreadFields, blankThread>("Thread");
    registerFields<Font, FontFields, blankFont>("Font");
    registerFields<Graphics, GraphicsFields, blankGraphics>("Graphics");
    registerFields<VolumeControl, VolumeFields, makeBlank<VolumeControl>>("VolumeControl");
    registerFields<Player, PlayerFields, makeBlank<Player>>("Player");
    registerFields<ByteArrayInputStream, ByteStreamFields, blankByteStream>("ByteArrayInputStream");
    registerFields<DataInputStream, DataStreamFields, blankDataStream>("DataInputStream");
    registerFields<PrintStream, NoFields, makeBlank<PrintStream>>("PrintStream");
    registerArrayType<int8_t>("byte[]");
    registerArrayType<int16_t>("short[]");
    registerArrayType<int32_t>("int[]");
    registerArrayType<int64_t>("long[]");
    registerArrayType<bool>("boolean[]");
    registerArrayType<char16_t>("char[]");
    registerArrayType<Arr<int8_t>>("byte[][]");
    registerArrayType<Arr<int16_t>>("short[][]");
    registerArrayType<Arr<int32_t>>("int[][]");
    // An array type is matched exactly, so an array of references to another class is not covered
    // by this line and needs its own registration.
    registerArrayType<Ref<Object>>("Object[]");
    registerArrayType<Ref<String>>("String[]");
    registerArrayType<Ref<Image>>("Image[]");
    registerArrayType<Ref<Player>>("Player[]");
}

} // namespace j2me
