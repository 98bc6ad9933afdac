#pragma once
// A library of poses for the jointed figure (a sword fighter facing right), shared by the player
// and the enemies, and small helpers to vary them.

#include "tools/datakit/demo/drawing/Figure.h"

namespace datakit::demo::poses {

Pose body(double lean, Limb nearLeg, Limb farLeg, Limb nearArm, Limb farArm, double weapon);

Pose lifted(Pose p, double lift);
Pose shifted(Pose p, double shift);
Pose pitched(Pose p, double pitch);
Pose glowing(Pose p);
Pose dazed(Pose p);
Pose sheathed(Pose p);
// Held by the near hand at (x, y) from the anchor.
Pose hangingAt(Pose p, double x, double y);
Pose withTails(Pose p, double tails);

Pose stance(int breath);      // 0, 1: the guard, breathing
Pose powerStance(int breath); // 0, 1: the low, glowing guard of the veyralust mode
Pose runFrame(int k);         // 0..5: one stride of each leg
Pose walkFrame(int k);        // 0..3
Pose crouch();                // knees deep, sword ready (landing, ducking)
Pose guard();                 // blocking: crouched, blade upright before the body
Pose recoil();                // struck from the front
Pose stumble();               // struck from behind
Pose kneeling();
Pose lyingOnBack();
Pose lyingOnFace();
Pose sittingUp();
Pose tuck(double pitch); // somersault
Pose leap();             // legs split in a long jump
Pose falling(int k);     // 0, 1
Pose hang(int sway);     // 0, 1: from a ledge or a ceiling, hands on it
Pose pullUp();
Pose kneeOnLedge();

// Strike poses: the wind-up, the blow and the follow-through of the six attacks and the air
// attack, numbered by attack (0..5, 6 the air attack).
Pose windUp(int attack);
Pose blow(int attack);
Pose followThrough(int attack);

} // namespace datakit::demo::poses
