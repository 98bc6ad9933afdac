/*
 * Checks the game's five-slot sound manager against a resource pack built in memory and a sound
 * output that only flags whether music plays. Each test starts from a fresh canvas and manager;
 * most then load tracks into slots, turn the sound flag on and ask for a slot by number. The
 * results are read from the manager's own fields, the players' states and the output's flag.
 * Loading, switching the flag on and playing are separate steps, and a slot is heard only after
 * all three.
 */
#include "game/l.h"
#include "game/r.h"
#include "game/s.h"
#include "runtime/io/Resources.h"
#include "runtime/media/SoundOutput.h"
#include "tests/game/ProbeCanvas.h"
#include "tools/datakit/ResourcePack.h"

#include <gtest/gtest.h>

#include <string>

namespace j2me::testing {
namespace {

// A resource id is the pack number shifted left by ten bits plus the entry index: 55 << 10 is
// 0xDC00, and entry 4 is 0xDC04.
constexpr int32_t musicPack = 55; // ids 0xDC00 .. 0xDC04
constexpr int32_t firstTrack = 0xDC00;

class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        resourceTable().clear();
        initialiseBaseClasses();
        setSoundOutput(&output);
        std::vector<datakit::PackEntry> entries;
        for (int k = 0; k < 5; ++k) {
            entries.push_back(
                {datakit::EntryType::Data, datakit::Bytes{'M', 'T', 'h', 'd', static_cast<uint8_t>(k)}});
        }
        // Entry 3 alone gets type code 3, so the content type test can tell that the code was read
        // from the pack.
        entries[3].type = static_cast<datakit::EntryType>(3);
        resourceTable()["RP" + std::to_string(musicPack)] = datakit::encodePack(entries).value();
        canvas = make<ProbeCanvas>(make<ProbeMIDlet>());
        sound = make<l>(canvas);
    }
    void TearDown() override {
        // The canvas and its sound manager hold each other, as in the game; the test lets go.
        canvas->a_Ll = nullptr;
        // The output is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        setSoundOutput(nullptr);
        resourceTable().clear();
    }
    // Slot k gets entry k, with loop count -1 (forever).
    void loadAllSlots() {
        for (int32_t slot = 0; slot < 5; ++slot) {
            sound->a(slot, firstTrack + slot, -1, 1);
        }
    }

    PlayingFlagOutput output;
    Ref<ProbeCanvas> canvas;
    Ref<l> sound;
};

TEST_F(SoundManager, ConstructionSetsUpTheSlotsAndTheOwnersField) {
    EXPECT_EQ(canvas->a_Ll.get(), sound.get());
    EXPECT_EQ(sound->a_i, 5);
    EXPECT_EQ(sound->b_i, -1);
    EXPECT_EQ(sound->c, -1);
    EXPECT_EQ(sound->a_ALPlayer->length, 5);
    EXPECT_EQ(l::volume, 70);
}

TEST_F(SoundManager, LoadedSlotsLoopForeverAtTheSoundVolume) {
    loadAllSlots();
    for (int32_t slot = 0; slot < 5; ++slot) {
        Ref<Player> player = sound->a_ALPlayer[slot];
        ASSERT_TRUE(player) << slot;
        EXPECT_EQ(player->state, Player::REALIZED);
        EXPECT_EQ(player->volumeControl->level, 70);
        EXPECT_EQ(sound->a_Ai[slot], -1);
        EXPECT_EQ(sound->b_Ai[slot], 1);
    }
    l::volume = 150;
    // The volume is applied while a slot loads, so slot 0 is loaded again to pick up 150, which is
    // cut to 100.
    sound->a(0, firstTrack, -1, 1);
    EXPECT_EQ(sound->a_ALPlayer[0]->volumeControl->level, 100) << "the volume is clamped";
}

TEST_F(SoundManager, NothingPlaysUntilTheSoundFlagIsOn) {
    loadAllSlots();
    sound->a_v(0);
    EXPECT_FALSE(output.musicPlaying);
    // A request made with the flag off is not recorded as the current slot either.
    EXPECT_EQ(sound->b_i, -1);
    sound->a(true);
    EXPECT_TRUE(canvas->j_z);
    sound->a_v(0);
    EXPECT_TRUE(output.musicPlaying);
    EXPECT_EQ(sound->b_i, 0);
    EXPECT_EQ(sound->a_ALPlayer[0]->loopCount, -1);
}

TEST_F(SoundManager, PlayingAnotherSlotReplacesTheCurrentSound) {
    loadAllSlots();
    sound->a(true);
    sound->a_v(0);
    sound->a_v(2);
    EXPECT_EQ(sound->b_i, 2);
    EXPECT_NE(sound->a_ALPlayer[0]->getState(), Player::STARTED);
    EXPECT_EQ(sound->a_ALPlayer[2]->getState(), Player::STARTED);
    sound->b();
    EXPECT_FALSE(output.musicPlaying);
    EXPECT_EQ(sound->b_i, -1);
    EXPECT_FALSE(sound->a_LPlayer_);
    sound->a_v(2);
    EXPECT_TRUE(output.musicPlaying) << "a played sound stays in its slot";
}

TEST_F(SoundManager, ReleasingAllSlotsStopsTheCurrentOneAndClosesEveryPlayer) {
    loadAllSlots();
    sound->a(true);
    sound->a_v(4);
    // Releasing empties the slots, so these references keep the players alive for their state to
    // be checked afterwards.
    std::vector<Ref<Player>> players(sound->a_ALPlayer->begin(), sound->a_ALPlayer->end());
    sound->b(-1);
    EXPECT_FALSE(output.musicPlaying);
    EXPECT_EQ(sound->b_i, -1);
    for (const Ref<Player>& player : players) {
        EXPECT_EQ(player->state, Player::CLOSED);
    }
    for (int32_t slot = 0; slot < 5; ++slot) {
        EXPECT_FALSE(sound->a_ALPlayer[slot]);
    }
}

TEST_F(SoundManager, AfterReleaseNothingLoadsOrPlays) {
    // With the flag on, the silence below can only come from the release.
    sound->a(true);
    sound->a_v();
    EXPECT_TRUE(sound->a_z_);
    EXPECT_FALSE(sound->a_z());
    sound->a(1, firstTrack + 1, -1, 1);
    EXPECT_FALSE(sound->a_ALPlayer[1]);
    sound->a_v(1);
    EXPECT_FALSE(output.musicPlaying);
}

TEST_F(SoundManager, EmptySlotsAndMissingEntriesStaySilent) {
    sound->a(true);
    sound->a(1, (60 << 10) | 1, -1, 1); // a pack that does not exist
    EXPECT_FALSE(sound->a_ALPlayer[1]);
    sound->a_v(1);
    EXPECT_FALSE(output.musicPlaying);
    EXPECT_EQ(sound->b_i, -1);
    // A missing resource is silent, but slot 5 lies past the last index, 4, and throws.
    EXPECT_THROW(sound->a(5, firstTrack, -1, 1), JavaThrow);
}

TEST_F(SoundManager, ContentTypesFollowTheEntryTypeCode) {
    // Codes 7 and -1 fall back to MIDI, the type of code 0.
    const std::pair<int32_t, std::u16string> types[] = {
        {0, u"audio/midi"}, {1, u"audio/x-wav"},      {2, u"audio/mpeg"},    {3, u"audio/amr"},
        {7, u"audio/midi"}, {8, u"audio/x-tone-seq"}, {9, u"audio/imelody"}, {-1, u"audio/midi"},
    };
    for (const auto& [code, type] : types) {
        EXPECT_EQ(l::contentType(code)->text(), type) << code;
    }
    Ref<Player> wave = l::a_LPlayer(firstTrack + 3);
    ASSERT_TRUE(wave);
    EXPECT_EQ(r::entryTypes[3], 3);
}

} // namespace
} // namespace j2me::testing
