// Standard MIDI File reading of arbitrary bytes.
#include "runtime/media/music/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)j2mehost::readMidiFile(std::span(data, size));
    return 0;
}
