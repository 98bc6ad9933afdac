#pragma once
// The demo's music and its one sound: five tunes composed by rule from a small plan each (a key,
// a chord progression, a tempo, instruments and a drum style, with a seeded random melody), and a
// short synthesised chime.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <vector>

namespace datakit::demo {

// The five tracks in slot order: two level themes, the main-menu theme, the arena theme and the
// theme of the special mode.
Result<std::vector<Bytes>> demoSongs();

// A RIFF WAVE chime, 16-bit mono at 22050 Hz.
Result<Bytes> demoChime();

} // namespace datakit::demo
