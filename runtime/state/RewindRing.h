#pragma once
// The moments rewinding goes back through: a snapshot of the game every K ticks (a keyframe),
// kept compressed, and the keys delivered between keyframes. Any tick from the oldest keyframe on
// is reached by restoring the newest keyframe at or before it and playing at most K - 1 ticks
// again with the keys recorded for them, which gives that tick's state exactly because the game
// is a function of its state and its keys.
//
// Ticks count as the game's do: the keyframe of tick T is the state after tick T ran, and a key
// of tick T was delivered before tick T ran. The ring keeps within a memory budget by dropping
// its oldest keyframes with their keys, and drops those that lie further back than it needs to
// reach.

#include "runtime/state/Compression.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace j2me {

struct RewindKey {
    int64_t tick = 0;
    bool press = false;
    int32_t code = 0; // MIDP key code

    bool operator==(const RewindKey&) const = default;
};

struct RewindLimits {
    int64_t keyframeInterval = 8; // K: ticks from one keyframe to the next
    int64_t reach = 0;            // ticks back from the newest keyframe that stay reachable; 0 for no limit
    std::size_t memoryBudget = std::size_t(64) << 20;
    int compressionLevel = 1;
};

class RewindRing {
public:
    // The state after a keyframe's tick, as the snapshot gave it; false when it cannot be restored.
    using Restore = std::function<bool(std::span<const uint8_t> snapshot)>;
    // Plays `tick` again, delivering `keys` (all of that tick's, in their order) before it. It must
    // not add to the ring.
    using Replay = std::function<void(int64_t tick, std::span<const RewindKey> keys)>;

    explicit RewindRing(RewindLimits limits);

    // True when the state after `tick` is due as a keyframe: none is kept, or K ticks have passed
    // since the newest.
    bool wantsKeyframe(int64_t tick) const;

    // Keeps the snapshot taken after `tick`, which must be later than the newest keyframe's, then
    // drops old keyframes as the limits ask. A snapshot larger than the whole budget (or one that
    // cannot be compressed) empties the ring: false, and nothing is reachable until the next.
    bool addKeyframe(int64_t tick, std::span<const uint8_t> snapshot);

    // Records a key delivered before `key.tick`. Keys before any keyframe, or of a tick the newest
    // keyframe already holds, have nothing to be replayed from: false, and they are not kept.
    bool recordKey(const RewindKey& key);

    // Brings the game to the state after `target` (no later than the tick the game stands at):
    // restores the newest keyframe at or before it and replays the ticks from there to `target`.
    // A target before the oldest keyframe goes to that keyframe. Everything recorded after the
    // tick reached is then forgotten, so that playing on records a new course. Gives the tick
    // reached; nothing when the ring is empty or the restore fails (then the ring is unchanged).
    std::optional<int64_t> rewindTo(int64_t target, const Restore& restore, const Replay& replay);

    // The earliest tick rewindTo reaches; nothing while the ring is empty.
    std::optional<int64_t> oldestTick() const;
    std::size_t keyframeCount() const { return keyframes.size(); }
    // The bytes the keyframes and keys hold, with their bookkeeping.
    std::size_t memoryUsed() const { return usedBytes; }
    void clear();

private:
    struct Keyframe {
        int64_t tick = 0;
        std::size_t snapshotSize = 0;
        std::vector<uint8_t> frame;  // the compressed snapshot
        std::vector<RewindKey> keys; // those after this keyframe, up to the next
    };

    static std::size_t footprint(const Keyframe& keyframe);
    void dropOldest();
    void keepWithinLimits();
    void forgetAfter(int64_t tick);

    RewindLimits limits;
    BlockCompressor compressor;
    std::deque<Keyframe> keyframes;
    std::vector<uint8_t> scratch; // the snapshot being restored
    std::size_t usedBytes = 0;
};

} // namespace j2me
