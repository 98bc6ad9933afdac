// The hand-over of short MIDI messages to FluidSynth, read back from a synthesiser without a
// SoundFont (which keeps controllers and pitch bends, though it sounds nothing).
#include "host/FluidSynthMessages.h"

#include <gtest/gtest.h>

using j2mehost::sendToFluidSynth;

namespace {

class FluidSynthMessages : public testing::Test {
protected:
    void SetUp() override {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
        settings = new_fluid_settings();
        synth = new_fluid_synth(settings);
        ASSERT_NE(synth, nullptr);
    }
    void TearDown() override {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    int controller(int channel, int number) {
        int value = -1;
        fluid_synth_get_cc(synth, channel, number, &value);
        return value;
    }
    int pitchBend(int channel) {
        int value = -1;
        fluid_synth_get_pitch_bend(synth, channel, &value);
        return value;
    }

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

TEST_F(FluidSynthMessages, ControllersAndPitchBendsReachTheirChannelWithSevenBitData) {
    sendToFluidSynth(synth, 0xB3u | 7u << 8 | 90u << 16);
    EXPECT_EQ(controller(3, 7), 90);
    sendToFluidSynth(synth, 0xB0u | 0x8Au << 8 | 0xFFu << 16); // data bytes with the top bit set
    EXPECT_EQ(controller(0, 10), 127);
    sendToFluidSynth(synth, 0xE5u | 0x10u << 8 | 0x50u << 16);
    EXPECT_EQ(pitchBend(5), 0x10 | 0x50 << 7);
    EXPECT_EQ(pitchBend(4), 8192);

    // A system message changes nothing.
    sendToFluidSynth(synth, 0xF3u | 7u << 8 | 1u << 16);
    EXPECT_EQ(controller(3, 7), 90);
    EXPECT_EQ(pitchBend(3), 8192);
}

} // namespace
