/*
 * Keeps compressed snapshots in tick order, each with the keys that came after it, and rebuilds an
 * earlier state by restoring one and replaying forward. addKeyframe opens a new entry and
 * recordKey appends to the newest, so a keyframe must come before its keys; both then trim the
 * oldest entries to the limits. usedBytes is the sum of the entries' footprints, so a change to a
 * kept entry takes its footprint off first and adds the new one after.
 */
#include "runtime/state/RewindRing.h"

#include <algorithm>
#include <string>

namespace j2me {

RewindRing::RewindRing(RewindLimits limits) : limits(limits), compressor(limits.compressionLevel) {}

bool RewindRing::wantsKeyframe(int64_t tick) const {
    return keyframes.empty() || tick - keyframes.back().tick >= limits.keyframeInterval;
}

// Counts capacity rather than size, since that is the memory the vectors hold.
std::size_t RewindRing::footprint(const Keyframe& keyframe) {
    return sizeof(Keyframe) + keyframe.frame.capacity() + keyframe.keys.capacity() * sizeof(RewindKey);
}

bool RewindRing::addKeyframe(int64_t tick, std::span<const uint8_t> snapshot) {
    if (!keyframes.empty() && tick <= keyframes.back().tick) {
        return false;
    }
    Keyframe keyframe;
    keyframe.tick = tick;
    keyframe.snapshotSize = snapshot.size();
    const bool compressed = compressor.compress(snapshot, keyframe.frame);
    // compress leaves the capacity at zstd's worst case, which the footprint would otherwise count
    // against the budget.
    keyframe.frame.shrink_to_fit();
    if (!compressed || footprint(keyframe) > limits.memoryBudget) {
        clear();
        return false;
    }
    // Counted before the move, which empties the local keyframe's vectors.
    usedBytes += footprint(keyframe);
    keyframes.push_back(std::move(keyframe));
    keepWithinLimits();
    return true;
}

bool RewindRing::recordKey(const RewindKey& key) {
    if (keyframes.empty() || key.tick <= keyframes.back().tick) {
        return false;
    }
    Keyframe& newest = keyframes.back();
    // Replaying hands each tick its keys as one run, so they must come in the order of their ticks.
    if (!newest.keys.empty() && key.tick < newest.keys.back().tick) {
        return false;
    }
    usedBytes -= footprint(newest);
    newest.keys.push_back(key);
    usedBytes += footprint(newest);
    keepWithinLimits();
    return true;
}

void RewindRing::dropOldest() {
    usedBytes -= footprint(keyframes.front());
    keyframes.pop_front();
}

void RewindRing::keepWithinLimits() {
    while (keyframes.size() > 1 && usedBytes > limits.memoryBudget) {
        dropOldest();
    }
    // The oldest keyframe goes once the next one alone reaches back far enough.
    const int64_t newestTick = keyframes.empty() ? 0 : keyframes.back().tick;
    // With reach 100, newest tick 200 and keyframes at 88, 96 and 104, 88 goes because 96 still
    // leads to tick 100; 104 does not, so 96 stays.
    while (limits.reach > 0 && keyframes.size() > 1 && keyframes[1].tick <= newestTick - limits.reach) {
        dropOldest();
    }
}

void RewindRing::forgetAfter(int64_t tick) {
    while (!keyframes.empty() && keyframes.back().tick > tick) {
        usedBytes -= footprint(keyframes.back());
        keyframes.pop_back();
    }
    if (keyframes.empty()) {
        return;
    }
    Keyframe& newest = keyframes.back();
    usedBytes -= footprint(newest);
    std::erase_if(newest.keys, [tick](const RewindKey& key) { return key.tick > tick; });
    usedBytes += footprint(newest);
}

std::optional<int64_t> RewindRing::rewindTo(int64_t target, const Restore& restore, const Replay& replay) {
    if (keyframes.empty()) {
        return std::nullopt;
    }
    // Raising the target also ensures that upper_bound passes the first keyframe, so std::prev has
    // one to return.
    target = std::max(target, keyframes.front().tick);
    const auto after =
        std::upper_bound(keyframes.begin(), keyframes.end(), target,
                         [](int64_t tick, const Keyframe& keyframe) { return tick < keyframe.tick; });
    // With keyframes at 8, 16 and 24, target 20 starts from 16 and replays 17 to 20.
    const Keyframe& start = *std::prev(after);
    if (!compressor.decompress(start.frame, start.snapshotSize, scratch) || !restore(scratch)) {
        return std::nullopt;
    }
    auto key = start.keys.begin();
    for (int64_t tick = start.tick + 1; tick <= target; ++tick) {
        // A tick without keys gets an empty span. The cursor moves only forward, relying on the
        // order recordKey enforces.
        const auto firstOfTick = key;
        while (key != start.keys.end() && key->tick == tick) {
            ++key;
        }
        replay(tick, std::span(firstOfTick, key));
    }
    forgetAfter(target);
    return target;
}

std::optional<int64_t> RewindRing::oldestTick() const {
    if (keyframes.empty()) {
        return std::nullopt;
    }
    return keyframes.front().tick;
}

void RewindRing::clear() {
    keyframes.clear();
    usedBytes = 0;
}

} // namespace j2me
