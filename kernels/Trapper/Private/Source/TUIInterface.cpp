/*
 * Passes display calls on to an attached listener and holds the checked rounding that length
 * conversion uses. DrawRun breaks a run into points and segments and sends them through the
 * virtual DrawPoint and DrawSegment, which test for the listener, so an override of those two also
 * sees the parts of a run.
 */
#include "TUIInterface.h"

#include <cmath>

#include "TException.h"

namespace Trapper {

TUIListener::~TUIListener() = default;

TUIInterface::~TUIInterface() = default;

void TUIInterface::DrawPoint(int32_t layer, const ADT::TIntPoint* point) {
    if (fListener && point) fListener->DrawPoint(layer, *point);
}

void TUIInterface::DrawSegment(int32_t layer, const TSegmentRecord* segment) {
    if (fListener && segment) fListener->DrawSegment(layer, *segment);
}

void TUIInterface::DrawRun(int32_t layer, const GeoMapper::TGraph::TRun* run, int32_t, int32_t) {
    if (!run) return;
    GeoMapper::TRunPointWalk walk(*run, true);
    ADT::TIntPoint p, previous;
    bool first = true;
    while (walk.Next(p)) {
        if (first) {
            if (!run->closed) DrawPoint(layer, &p);
            first = false;
        } else {
            TSegmentRecord segment;
            segment.x = previous.x;
            segment.y = previous.y;
            segment.dx = int32_t(int64_t(p.x) - previous.x);
            segment.dy = int32_t(int64_t(p.y) - previous.y);
            DrawSegment(layer, &segment);
        }
        previous = p;
    }
    // Nothing is drawn for a run without points, where previous was never set. An open run with
    // one point draws it twice.
    if (!first && !run->closed) DrawPoint(layer, &previous);
}

void TUIInterface::ClearDisplay() {
    if (fListener) fListener->Clear();
}

int32_t TUIInterface::ConvertLength(double x) const { return RoundToInt32(fScale * x); }

const std::shared_ptr<TUIInterface>& TUIInterface::DataBaseInterface() {
    // The static local is made once, on the first call, even when several threads arrive together.
    static const std::shared_ptr<TUIInterface> instance = std::make_shared<TUIInterface>(1.0);
    return instance;
}

const std::shared_ptr<TUIInterface>& TUIInterface::EngineInterface() {
    static const std::shared_ptr<TUIInterface> instance = std::make_shared<TUIInterface>(1.0);
    return instance;
}

int32_t RoundToInt32(double value) {
    // nearbyint rounds ties to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that a NaN, which fails every comparison, throws too. It
    // comes before the cast, which is undefined for values out of range.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) ADT_THROW_ACCESS();
    return int32_t(rounded);
}

}  // namespace Trapper
