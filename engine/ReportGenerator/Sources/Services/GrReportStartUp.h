#pragma once
// The counted start and stop of the report layer as a whole. The first
// start brings up what reports need: the report database layer, the text
// layout, the report strings, the holder of the alternate fonts, the report
// globals and the preflight data layer; the last stop takes them down in
// the reverse order and releases the report tool manager. Starts and stops
// come from the thread that starts and stops the engine; the count has no
// lock.
#include <cstdint>

// True when the report database layer and the text layout started well; the
// count is raised either way.
bool GrReportStartUp();
// Always true. A stop without a start changes nothing.
bool GrReportShutDown();
int32_t GrReportStartUpCount();
