// The whole offset run over a context whose input is in place: the
// initial front, the initial graph of the mode, the meeting sweep, the
// events by radius and the final front.
#include <cmath>

#include "RQVMeetingSweep.h"
#include "TException.h"

namespace RQV {

// A front beyond this distance from grid coordinates leaves the grid.
constexpr double kLargestDistance = 2147483647.0;

TOffsetResult::TOffsetResult(TEngineData& data) : data(data) {
    if (!std::isfinite(data.distance) || !(data.distance > 0) || !(data.distance <= kLargestDistance) ||
        !std::isfinite(data.tolerance) || !(data.tolerance > 0))
        ADT_THROW_ACCESS();
    if (data.tracer) {
        const uint32_t n = data.inputSegments.NextIndex();
        // Without input there is nothing to step through.
        data.tracer->Begin(n >= 1 ? 20000 / n + 100 : 100);
    }
    {
        TWavefrontEngine engine(data);
        engine.BuildInitialWavefront();
        if (data.mode == 0)
            LayInitialGraph(*this, engine);
        else if (data.mode == 1)
            LayInitialGraphMode1(*this, engine);
        TEventRun events(*this, engine);
        MeetingSweep(events);
        events.QueueInitialCollapses();
        events.ProcessEvents();
        if (data.mode == 0)
            AddFinalFront(*this, engine);
        else if (data.mode == 1)
            FinishGraph(*this, engine);
    }
    if (data.tracer) data.tracer->End();
}

}  // namespace RQV
