#pragma once
// Where fronts from different parts of the boundary first touch: a sweep
// upward over the initial front that keeps the boundaries between the
// fronts' regions along the sweep line, tests the fronts that come to
// face each other, and pre-splits both fronts and queues a meeting for
// each contact within the distance.
#include "RQVEvents.h"

namespace RQV {

// Runs the sweep over the run's wavefront; the event queue and the
// active list exist only meanwhile. Reflex minima that no front piece
// surrounds (without an enclosing frame) start nothing.
void MeetingSweep(TEventRun& run);

// The contact of the fronts of two pairs of consecutive elements, each
// standing for a vertex (its first element an end-point front) or a
// segment; the two copies are inserted and the meeting queued when found.
bool MeetingTest(TEventRun& run, TFrontElement* a1, TFrontElement* a2, TFrontElement* b1, TFrontElement* b2);

}  // namespace RQV
