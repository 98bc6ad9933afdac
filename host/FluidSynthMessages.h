#pragma once
// Short MIDI messages for FluidSynth: both sound backends that render music with it (the desktop's
// SDL stream and the libretro core) hand the music's messages over through this one function.

#include <fluidsynth.h>

#include <cstdint>

namespace j2mehost {

// A short message packed as status | data1 << 8 | data2 << 16, its data bytes taken to 7 bits.
// System messages have no place in a song and are dropped.
void sendToFluidSynth(fluid_synth_t* synth, uint32_t message);

} // namespace j2mehost
