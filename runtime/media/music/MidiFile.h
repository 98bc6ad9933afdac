#pragma once
// Reading Standard MIDI Files (formats 0 and 1, metrical timing) into a MidiSong.

#include "runtime/media/music/MidiSong.h"
#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <string>

namespace j2mehost {

// The song in the file's bytes, or why there is none. Tempo changes, other meta events and
// system-exclusive data are applied or dropped; only short messages reach the song.
j2me::sys::Result<MidiSong> readMidiFile(std::span<const uint8_t> bytes);

} // namespace j2mehost
