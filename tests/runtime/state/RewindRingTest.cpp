#include "runtime/state/RewindRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace j2me;

namespace {

// A stand-in game whose state after each tick follows from the state before and that tick's keys,
// as the real game's does: rewinding is right when the replayed state equals the one first played.
struct ToyGame {
    int64_t tick = 0;
    uint64_t state = 1;
    std::vector<uint8_t> padding = noise(2000); // bulk that outweighs the keys, as a real snapshot does

    static std::vector<uint8_t> noise(std::size_t size) {
        std::vector<uint8_t> bytes(size);
        uint32_t seed = 7;
        for (uint8_t& byte : bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = uint8_t(seed >> 24);
        }
        return bytes;
    }

    void run(int64_t next, std::span<const RewindKey> keys) {
        for (const RewindKey& key : keys) {
            state = state * 31 + uint64_t(key.code) * (key.press ? 7 : 11);
        }
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        tick = next;
    }
    std::vector<uint8_t> snapshot() const {
        std::vector<uint8_t> bytes(16 + padding.size());
        std::memcpy(bytes.data(), &tick, 8);
        std::memcpy(bytes.data() + 8, &state, 8);
        std::copy(padding.begin(), padding.end(), bytes.begin() + 16);
        return bytes;
    }
    bool restore(std::span<const uint8_t> bytes) {
        if (bytes.size() != 16 + padding.size()) {
            return false;
        }
        std::memcpy(&tick, bytes.data(), 8);
        std::memcpy(&state, bytes.data() + 8, 8);
        return true;
    }
};

// The game played with a host's loop: keys of a tick recorded and delivered, the tick run, then a
// keyframe when one is due. `history` keeps each tick's state for comparison.
struct Session {
    ToyGame game;
    RewindRing ring;
    std::map<int64_t, uint64_t> history;
    int replayedTicks = 0;

    explicit Session(RewindLimits limits) : ring(limits) { keyframeIfDue(); }

    void keyframeIfDue() {
        history[game.tick] = game.state;
        if (ring.wantsKeyframe(game.tick)) {
            ring.addKeyframe(game.tick, game.snapshot());
        }
    }
    // `course` changes the keys, as a player who plays a moment again differently.
    void play(int ticks, int32_t course = 0) {
        for (int i = 0; i < ticks; ++i) {
            const int64_t next = game.tick + 1;
            std::vector<RewindKey> keys;
            if (next % 3 == 0) {
                keys.push_back({next, true, int32_t(next % 17) + course});
            }
            if (next % 5 == 0) {
                keys.push_back({next, false, -1});
            }
            for (const RewindKey& key : keys) {
                ring.recordKey(key);
            }
            game.run(next, keys);
            keyframeIfDue();
        }
    }
    std::optional<int64_t> rewindTo(int64_t target) {
        replayedTicks = 0;
        return ring.rewindTo(
            target, [this](std::span<const uint8_t> bytes) { return game.restore(bytes); },
            [this](int64_t tick, std::span<const RewindKey> keys) {
                ++replayedTicks;
                game.run(tick, keys);
            });
    }
};

TEST(RewindRingTest, ReachesEveryEarlierTickWithAtMostKMinusOneReplayedTicks) {
    constexpr int64_t interval = 8;
    for (int64_t target = 0; target <= 100; ++target) {
        SCOPED_TRACE(target);
        Session session({.keyframeInterval = interval});
        session.play(100);
        ASSERT_EQ(session.rewindTo(target), target);
        EXPECT_EQ(session.game.tick, target);
        EXPECT_EQ(session.game.state, session.history[target]);
        EXPECT_EQ(session.replayedTicks, target % interval);
    }
}

TEST(RewindRingTest, PlaysOnFromTheTickReachedAndRecordsTheNewCourse) {
    Session session({.keyframeInterval = 10});
    session.play(55);
    ASSERT_EQ(session.rewindTo(23), 23);
    // Other keys from there on: only they may be replayed now.
    session.play(40, 100);
    for (int64_t target : {63, 40, 24, 23, 5}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(session.rewindTo(target), target);
        EXPECT_EQ(session.game.state, session.history[target]);
    }
    EXPECT_EQ(session.ring.keyframeCount(), 1u) << "the keyframes after tick 5 are forgotten";
}

TEST(RewindRingTest, KeepsWithinItsBudgetByDroppingTheOldestKeyframes) {
    // Measure one keyframe, then allow about five.
    Session probe({.keyframeInterval = 4});
    const std::size_t one = probe.ring.memoryUsed();
    Session session({.keyframeInterval = 4, .memoryBudget = one * 5 + one / 2});
    session.play(400);
    EXPECT_LE(session.ring.memoryUsed(), one * 5 + one / 2);
    EXPECT_GE(session.ring.keyframeCount(), 4u);
    ASSERT_TRUE(session.ring.oldestTick());
    const int64_t oldest = *session.ring.oldestTick();
    EXPECT_GE(oldest, 400 - 6 * 4);
    EXPECT_EQ(oldest % 4, 0);
    // A tick before the oldest kept goes to the oldest.
    ASSERT_EQ(session.rewindTo(3), oldest);
    EXPECT_EQ(session.game.state, session.history[oldest]);
}

TEST(RewindRingTest, KeepsOnlyTheKeyframesItsReachNeeds) {
    Session session({.keyframeInterval = 10, .reach = 40});
    session.play(200);
    // Tick 200 - 40 = 160 must stay reachable: the keyframe at 160 reaches it alone, so the one at
    // 150 goes.
    EXPECT_EQ(session.ring.oldestTick(), 160);
    EXPECT_EQ(session.ring.keyframeCount(), 5u);
}

TEST(RewindRingTest, RefusesWhatCannotBeReplayed) {
    RewindRing ring({.keyframeInterval = 5});
    EXPECT_FALSE(ring.recordKey({3, true, 1})) << "no keyframe to replay from";
    EXPECT_FALSE(ring.rewindTo(
        3, [](auto) { return true; }, [](auto, auto) {}));
    const std::vector<uint8_t> snapshot(100, 9);
    ASSERT_TRUE(ring.addKeyframe(10, snapshot));
    EXPECT_FALSE(ring.addKeyframe(10, snapshot)) << "not later than the newest";
    EXPECT_FALSE(ring.recordKey({10, true, 1})) << "a key the keyframe of tick 10 already holds";
    EXPECT_TRUE(ring.recordKey({12, true, 1}));
    EXPECT_FALSE(ring.recordKey({11, true, 1})) << "out of order";
    EXPECT_FALSE(ring.wantsKeyframe(14));
    EXPECT_TRUE(ring.wantsKeyframe(15));

    // A failed restore leaves the ring as it was.
    EXPECT_FALSE(ring.rewindTo(
        11, [](auto) { return false; }, [](auto, auto) {}));
    EXPECT_EQ(ring.keyframeCount(), 1u);
    std::vector<uint8_t> restored;
    std::vector<RewindKey> replayed;
    ASSERT_EQ(ring.rewindTo(
                  12,
                  [&](std::span<const uint8_t> bytes) {
                      restored.assign(bytes.begin(), bytes.end());
                      return true;
                  },
                  [&](int64_t, std::span<const RewindKey> keys) {
                      replayed.insert(replayed.end(), keys.begin(), keys.end());
                  }),
              12);
    EXPECT_EQ(restored, snapshot);
    EXPECT_EQ(replayed, (std::vector<RewindKey>{{12, true, 1}}));
}

TEST(RewindRingTest, ASnapshotLargerThanTheBudgetEmptiesTheRing) {
    RewindRing ring({.keyframeInterval = 1, .memoryBudget = 4096});
    ASSERT_TRUE(ring.addKeyframe(1, std::vector<uint8_t>(1000, 1)));
    EXPECT_FALSE(ring.addKeyframe(2, ToyGame::noise(20000)));
    EXPECT_EQ(ring.keyframeCount(), 0u);
    EXPECT_EQ(ring.memoryUsed(), 0u);
    EXPECT_FALSE(ring.oldestTick());
}

} // namespace
