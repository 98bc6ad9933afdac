#pragma once
// The recorded paints in a snapshot: what the next in-between picture is drawn from, so that the
// picture after a restore (and after the tick that follows it) is the one the game had there.
//
// That is the latest recorded paint whole (its marks and commands, and by reference the images,
// texts and fonts they drew), the marks of the paint before it (where each group moves back from;
// its commands are never drawn again), the picture of the screen from just before the latest
// paint and the count of recorded paints in a row. A paint in progress is not carried (snapshots
// are taken between ticks), nor the tile registry (the game registers its buffers again before it
// draws them).

#include "runtime/lcdui/Recording.h"
#include "runtime/state/Snapshot.h"

namespace j2me {

// Both directions: writing walks `paints` as it is; reading fills a blank one, which
// adoptRecordedPaints then makes the live recording.
void walkRecordedPaints(StateCodec& codec, RecordingState& paints);

// After a restore: the paints read take the place of the live recording's. Without them (a
// snapshot of the version before) the recording starts empty, and the first in-between picture is
// the tick's own.
void adoptRecordedPaints(RecordingState& read);

} // namespace j2me
