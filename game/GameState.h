#pragma once
// The game's part of a snapshot: its object types and the walk over every static of its classes.

#include "runtime/lang/Object.h"

namespace j2me {

class StateCodec;

// Makes every game class a snapshot can meet known to snapshots, with its arrays.
void registerGameObjectTypes();
// Every static of every game class, in the class list's order, through the codec.
void visitGameStatics(StateCodec& codec);
// The game thread's runnable (the canvas) from where a pass of its main loop ended.
void resumeGameRunnable(Ref<Object> runnable);

} // namespace j2me
