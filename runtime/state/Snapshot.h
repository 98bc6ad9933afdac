#pragma once
// A snapshot of every object the game can reach, written and read through one codec in the manner
// of a DoState(PointerWrap&): the same walk over the same fields writes a snapshot or reads one
// back, depending on the codec's direction.
//
// A snapshot is a graph: each object reached is written once, with the name of its type, and a
// reference is written as the object's number, so that objects two fields share stay shared and
// cycles close. The block, every integer fixed-width little-endian:
//
//   "VPSNAP" 0 0, version (4), the run whose images it shares (8; 0 for none)
//   type count (4), each type name as length (2) and bytes
//   object count (4), each object's creation record: type index (2) and what making it takes
//   contents length (8) and the contents: each object's fields, in object order
//   roots length (8) and the roots: the statics and the runtime's own state
//
// Reading makes every object and fills it before the roots are read, and the roots are checked
// once without being applied (dry), so that a damaged snapshot fails before anything live changes.
//
// An image that cannot change (a decoded one) is kept whole in a snapshot for a file. A snapshot
// that stays in the process (rewinding, checks) names it instead by its place in a list the
// process keeps, so that it costs neither the copy nor the memory; such a snapshot is refused by
// any other process.

#include "runtime/lang/Object.h"
#include "runtime/sys/Result.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace j2me {

class StateCodec;

// How the codec makes and walks the objects of one C++ type. `name` is what the snapshot calls the
// type: fixed, so that two builds of the program read each other's snapshots.
struct ObjectType {
    std::string_view name;
    // Reading: reads the creation record and makes a blank object, or null after codec.fail().
    Ref<Object> (*create)(StateCodec& codec) = nullptr;
    // Writing: the creation record (array lengths, a string's text).
    void (*writeCreation)(StateCodec& codec, Object& object) = nullptr;
    // Both directions: the object's fields, references included.
    void (*contents)(StateCodec& codec, Object& object) = nullptr;
};

// Makes the type known to every later snapshot; a second registration of a type or name is kept
// as the first.
void registerObjectType(std::type_index type, const ObjectType& description);
template <class T> void registerObjectType(const ObjectType& description) {
    registerObjectType(std::type_index(typeid(T)), description);
}

// The numbers a snapshot gives the objects it meets, by address: open addressing in a table of a
// power of two slots, kept at most half full. A snapshot numbers a few thousand objects in each of
// its walks, where a map of nodes would allocate one for each.
class ObjectNumbers {
public:
    // The object's number; one it has none yet gets `next`, and `added` says so.
    struct Found {
        uint32_t number;
        bool added;
    };
    Found numberOf(const Object* object, uint32_t next);

private:
    struct Slot {
        const Object* object = nullptr;
        uint32_t number = 0;
    };
    std::size_t slotOf(const Object* object) const;
    void grow();

    std::vector<Slot> slots_;
    int indexBits_ = 0;
    std::size_t used_ = 0;
};

class StateCodec {
public:
    // Clear lets go of every reference an object holds (the old graph after a restore).
    enum class Mode { Write, Read, ReadDry, Clear };

    // The layout this program writes. It reads the one before too: what that lacks, a reader
    // leaves as it would be without it.
    static constexpr uint32_t currentVersion = 2;
    // Version 2 added where the sound stands and the recorded paints of in-between pictures.
    static constexpr uint32_t versionWithSoundAndPaints = 2;
    // True when the layout being read or written has what `since` added.
    bool has(uint32_t since) const { return version_ >= since; }
    // The layout being read, or the one being written.
    uint32_t version() const { return version_; }

    bool reading() const { return mode_ == Mode::Read || mode_ == Mode::ReadDry; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The first failure is kept; reading goes on giving zeros, writing stops adding.
    void fail(std::string text);

    template <class T>
    requires std::is_arithmetic_v<T>
    void value(T& field) {
        if (mode_ == Mode::Write) {
            putRaw(&field, sizeof(T));
        } else if (mode_ != Mode::Clear) {
            T read{};
            if constexpr (std::is_same_v<T, bool>) {
                read = readTruth();
            } else {
                getRaw(&read, sizeof(T));
            }
            if (mode_ == Mode::Read) {
                field = read;
            }
        }
    }
    template <class T> void value(Ref<T>& field) {
        if (mode_ == Mode::Write) {
            uint32_t id = idOf(static_cast<Object*>(field.get()));
            value(id);
            return;
        }
        if (mode_ == Mode::Clear) {
            field = nullptr;
            return;
        }
        Object* object = objectOf(readId());
        // Most fields hold objects of exactly their type, which needs no search of the bases.
        T* typed = object == nullptr              ? nullptr
                   : typeid(*object) == typeid(T) ? static_cast<T*>(object)
                                                  : dynamic_cast<T*>(object);
        if (object != nullptr && typed == nullptr) {
            fail("an object of the snapshot has another type than its field");
        }
        if (mode_ == Mode::Read && !failed()) {
            field = Ref<T>::retain(typed);
        }
    }
    // A run of plain numbers at once (array elements, pixels).
    template <class T>
    requires std::is_arithmetic_v<T>
    void values(T* first, std::size_t count) {
        static_assert(std::endian::native == std::endian::little, "snapshots are little-endian");
        if (mode_ == Mode::Write) {
            putRaw(first, count * sizeof(T));
        } else if constexpr (std::is_same_v<T, bool>) {
            readTruths(first, count);
        } else if (mode_ == Mode::Read) {
            getRaw(first, count * sizeof(T));
        } else if (mode_ == Mode::ReadDry) {
            skip(count * sizeof(T));
        }
    }
    // A length that a reader checks against what is left, so that a damaged one allocates nothing.
    uint32_t length(uint32_t written, std::size_t elementSize);
    void text(std::u16string& field);
    void bytes(std::vector<uint8_t>& field);

    // Writing. `roots` is called once, in the write direction; an object of a type no snapshot
    // knows fails the whole write.
    enum class Images { Whole, SharedInProcess };
    static sys::Result<std::vector<uint8_t>> write(const std::function<void(StateCodec&)>& roots,
                                                   Images images = Images::Whole);
    // The same block written straight into `out` (a frontend's state buffer), with no block of its
    // own in between: its size, or an error (also when it does not fit).
    static sys::Result<std::size_t> writeInto(std::span<uint8_t> out,
                                              const std::function<void(StateCodec&)>& roots,
                                              Images images = Images::Whole);
    // An image that cannot change: its pixels, or its place in the process's list.
    void fixedImage(Ref<Object>& image);
    bool sharesImages() const { return sharedRun_ != 0; }

    // Reading: builds every object, then calls `roots` twice, dry first; `beforeApply` runs
    // between the two (the live game is still untouched then) and may refuse by returning an error.
    // The objects the roots held before are then made to let go of each other, so that their
    // cycles (which counted references never free) go with them.
    static sys::Result<void> read(std::span<const uint8_t> snapshot,
                                  const std::function<void(StateCodec&)>& roots,
                                  const std::function<sys::Result<void>()>& beforeApply);

private:
    // Where one part of the block being written goes. A first walk only measures (no `at`); the
    // second writes each part at its place in the block, within the size the first one found.
    struct Part {
        uint8_t* at = nullptr;
        std::size_t size = 0;
        std::size_t room = 0;
    };
    explicit StateCodec(Mode mode) : mode_(mode) {}
    static sys::Result<void> readInto(StateCodec& codec, std::span<const uint8_t> snapshot,
                                      const std::function<void(StateCodec&)>& roots,
                                      const std::function<sys::Result<void>()>& beforeApply);
    void releaseMade();
    // Every object the roots reach now, held, with its type.
    static std::vector<std::pair<Ref<Object>, const ObjectType*>>
    liveObjects(const std::function<void(StateCodec&)>& roots);
    // The first walk of writing: every object reached, the types' table and the parts' sizes. The
    // block's size then, or 0 after a failure.
    std::size_t measure(const std::function<void(StateCodec&)>& roots);
    // The second walk: the block into `out`, which holds the measured size.
    void writeMeasured(std::span<uint8_t> out, const std::function<void(StateCodec&)>& roots);
    std::size_t headSize() const;
    const ObjectType* typeOf(const Object& object);
    template <class T> void putNumber(T number) { putRaw(&number, sizeof number); }
    // Inline, so that a field's fixed size makes its copy a single move.
    void putRaw(const void* data, std::size_t size) {
        Part& part = *out_;
        if (part.at != nullptr && size > 0) {
            if (part.room - part.size < size) {
                failOverrun();
                return;
            }
            std::memcpy(part.at + part.size, data, size);
        }
        part.size += size;
    }
    void getRaw(void* data, std::size_t size) {
        if (in_.size() < size || failed()) {
            failShort(data, size);
            return;
        }
        std::memcpy(data, in_.data(), size);
        in_ = in_.subspan(size);
    }
    void failOverrun();
    // Reading past the end: the field reads as zeros.
    void failShort(void* data, std::size_t size);
    void skip(std::size_t size);
    // A true-or-false value is one byte, 0 or 1; any other byte is damage, never a bool to load.
    bool readTruth();
    void readTruths(bool* first, std::size_t count);
    uint32_t idOf(Object* object);
    uint32_t readId();
    Object* objectOf(uint32_t id);

    Mode mode_;
    uint32_t version_ = currentVersion;
    uint64_t sharedRun_ = 0;
    std::string error_;
    // Writing: the part written to, the objects met so far by number, the type of each by its index
    // in the types' table, and the parts themselves.
    Part* out_ = nullptr;
    ObjectNumbers ids_;
    std::vector<Object*> order_;
    std::vector<uint16_t> typeIndexes_;
    std::vector<const ObjectType*> types_;
    Part rootsPart_, creationPart_, contentsPart_;
    // The types met, by their C++ type's address: a type_index is hashed through its name.
    std::unordered_map<const std::type_info*, const ObjectType*> typeCache_;
    // Reading: what is left, and the objects made with their types.
    std::span<const uint8_t> in_;
    std::vector<Ref<Object>> made_;
    std::vector<const ObjectType*> madeTypes_;
};

// Registers JArray<E>: primitive elements in one run, references one by one.
template <class E> void registerArrayType(std::string_view name) {
    ObjectType type;
    type.name = name;
    type.create = [](StateCodec& codec) -> Ref<Object> {
        uint32_t count = codec.length(0, std::is_arithmetic_v<E> ? sizeof(E) : 4);
        if (codec.failed()) {
            return nullptr;
        }
        return newArray<E>(static_cast<int32_t>(count));
    };
    type.writeCreation = [](StateCodec& codec, Object& object) {
        codec.length(static_cast<uint32_t>(static_cast<JArray<E>&>(object).length), 0);
    };
    type.contents = [](StateCodec& codec, Object& object) {
        auto& array = static_cast<JArray<E>&>(object);
        if constexpr (std::is_arithmetic_v<E>) {
            codec.values(array.data(), static_cast<std::size_t>(array.length));
        } else {
            for (E& element : array) {
                codec.value(element);
            }
        }
    };
    registerObjectType<JArray<E>>(type);
}

// The runtime's own object types (strings, images, players, streams, primitive arrays and the
// runtime's reference arrays); called before the game registers its own.
void registerRuntimeObjectTypes();

} // namespace j2me
