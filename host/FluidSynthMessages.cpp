/*
 * Splits a packed message into channel and data bytes and passes it to the FluidSynth call its
 * status selects; statuses without a case do nothing.
 */
#include "host/FluidSynthMessages.h"

namespace j2mehost {

void sendToFluidSynth(fluid_synth_t* synth, uint32_t message) {
    const int channel = static_cast<int>(message & 0x0F);
    const int data1 = static_cast<int>(message >> 8 & 0x7F);
    const int data2 = static_cast<int>(message >> 16 & 0x7F);
    switch (message & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        // The bend is 14 bits wide with data1 as the low half: data1 0 and data2 64 give 8192, the
        // centre.
        fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7);
        break;
    default:
        break;
    }
}

} // namespace j2mehost
