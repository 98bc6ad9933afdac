#pragma once
// Reading Standard MIDI Files (formats 0 and 1, metrical timing) into a MidiSong.

#include "runtime/media/music/MidiSong.h"

#include <cstdint>
#include <span>
#include <string>

namespace j2mehost {

// Clears `song` and fills it from the file's bytes. On false `error` holds the reason and the song
// is not to be used. Tempo changes, other meta events and system-exclusive data are applied or
// dropped; only short messages reach the song.
bool readMidiFile(std::span<const uint8_t> bytes, MidiSong& song, std::string& error);

} // namespace j2mehost
