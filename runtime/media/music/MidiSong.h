#pragma once
// A song ready to play: short MIDI messages with their times, all tracks merged and tempo applied.

#include <cstdint>
#include <vector>

namespace j2mehost {

struct MidiEvent {
    double time = 0;      // milliseconds from the start of the song
    uint32_t message = 0; // status in bits 0-7, first data byte in bits 8-15, second in bits 16-23
};

struct MidiSong {
    std::vector<MidiEvent> events; // in playing order
    double duration = 0;           // milliseconds, up to the latest end of any track
};

} // namespace j2mehost
