/*
 * Classifies each incoming point by the sides of the box it lies beyond, and forwards or drops
 * each segment by comparing the region bits of its ends. Dropped runs leave a short queue of
 * regions, which Flush turns into corners before the next kept segment. Regions passed before the
 * first output are saved instead, and Close joins them to the tail of the contour. With a box set,
 * MoveTo must come first, as it resets the state the other calls share.
 */
#include "TRoughClipper.h"

#include "TException.h"

namespace ADT {

namespace {

// A corner needs one vertical and one horizontal side: 9 (below and right) has one, 2 (above) has
// none.
bool TRCHasCorner(int32_t r) { return (r & 3) != 0 && (r & 12) != 0; }

bool TRCAxisParallel(const TIntPoint& a, const TIntPoint& b) { return a.x == b.x || a.y == b.y; }

}  // namespace

TRoughClipper::TRoughClipper(TContourEngine* n, const TIntBox* b, int32_t cap)
    : next(n), box(b), pendingRegions(cap > 0 ? cap : 1), savedRegions(cap > 0 ? cap : 1), capacity(cap) {
    if (!next || cap < 1) ADT_THROW_ACCESS();
}

TRoughClipper::TRoughClipper(TContourEngine* n, const TIntBox& b, int32_t cap) : TRoughClipper(n, nullptr, cap) {
    ownBox = b;
    box = &ownBox;
}

// Two regions with a common bit lie beyond the same side, so the straight line between them cannot
// reach the box. For a box from 0 to 10 in x and y, (12,-3) gives 9 and (10,5) gives 0.
int32_t TRoughClipper::Region(const TIntPoint& p) const {
    int32_t r = 0;
    if (p.y > box->yMax)
        r = 2;
    else if (p.y < box->yMin)
        r = 1;
    if (p.x > box->xMax)
        r |= 8;
    else if (p.x < box->xMin)
        r |= 4;
    return r;
}

TIntPoint TRoughClipper::Clamp(const TIntPoint& p) const {
    TIntPoint c = p;
    if (c.x < box->xMin) c.x = box->xMin;
    if (c.x > box->xMax) c.x = box->xMax;
    if (c.y < box->yMin) c.y = box->yMin;
    if (c.y > box->yMax) c.y = box->yMax;
    return c;
}

void TRoughClipper::Send(const TIntPoint& p, int32_t region) {
    // The next engine hears of a contour only with its first point, so one that vanishes leaves no
    // trace there.
    if (!started) {
        next->SetOpen(IsOpen());
        next->MoveTo(p);
        started = 1;
        outputStartRegion = region;
    } else {
        next->LineTo(p);
    }
    lastEmittedRegion = region;
}

void TRoughClipper::SendCorner(int32_t region) {
    if (!TRCHasCorner(region)) return;
    TIntPoint c;
    c.x = (region & 4) ? box->xMin : box->xMax;
    c.y = (region & 1) ? box->yMin : box->yMax;
    Send(c, region);
}

void TRoughClipper::SendTag() {
    if (pending) next->SetSegmentTag(pendingTag, pendingFlag != 0);
    pending = 0;
}

int32_t TRoughClipper::BeforeLastPending(int32_t whenOne) const {
    return pendingCount >= 2 ? pendingRegions[pendingCount - 2] : whenOne;
}

void TRoughClipper::Record(int32_t r) {
    if (pendingCount > 0) {
        // If the new region shares a side with the one before the last, the last is no longer a
        // needed turn. Going back cancels it: 5, 9 followed by 5 leaves just 5; another region
        // sharing a side takes its place.
        const int32_t q = BeforeLastPending(started ? lastEmittedRegion : startRegion);
        if (r & q) {
            if (r == q)
                --pendingCount;
            else
                pendingRegions[pendingCount - 1] = r;
            return;
        }
    }
    if (pendingCount == capacity) {
        // A full queue gives up its oldest region as a corner, which may start the output.
        SendCorner(pendingRegions[0]);
        for (int32_t i = 1; i < pendingCount; ++i) pendingRegions[i - 1] = pendingRegions[i];
        --pendingCount;
    }
    pendingRegions[pendingCount++] = r;
}

void TRoughClipper::Flush(int32_t a) {
    if (pendingCount > 0) {
        const int32_t q = BeforeLastPending(started ? lastEmittedRegion : startRegion);
        // Regions made needless by the coming point in region a go first. With 5, 9 queued, a = 5
        // removes both, since the point itself stands for 5; a = 1 removes only 9, and a = 0 none.
        if (a & q) pendingCount -= (a == q && pendingCount >= 2) ? 2 : 1;
    }
    if (started) {
        for (int32_t i = 0; i < pendingCount; ++i) SendCorner(pendingRegions[i]);
    } else {
        // Nothing has been sent yet, so these corners precede the first output point and belong at
        // the end of the closed contour.
        for (int32_t i = 0; i < pendingCount; ++i) savedRegions[i] = pendingRegions[i];
        savedCount = pendingCount;
    }
    pendingCount = 0;
}

// A segment wholly beyond one side: only the turn it makes is noted.
void TRoughClipper::Drop(int32_t endRegion) {
    // A turn counts once the end shares no side with the last noted region: going 4, 5, 1 records
    // 5, because 4 and 1 have no common bit.
    if (!(lastNotedRegion & endRegion)) {
        Record(lastRegion);
        lastNotedRegion = lastRegion;
    }
    lastSent = 0;
}

void TRoughClipper::SetOpen(bool flag) {
    TIntPointContourEngine::SetOpen(flag);
    // Without a box nothing else would tell the next engine.
    if (!box) next->SetOpen(flag);
}

void TRoughClipper::SetSegmentTag(int32_t tag, bool flag) {
    if (!box) {
        next->SetSegmentTag(tag, flag);
        return;
    }
    // Held until a segment is sent; a dropped segment discards its tag.
    pendingTag = tag;
    pendingFlag = flag ? 1 : 0;
    pending = 1;
}

void TRoughClipper::SetDirection(const TIntPoint& v) {
    if (!box || Region(lastPoint) == 0) next->SetDirection(v);
}

void TRoughClipper::MoveTo(const TIntPoint& p) {
    if (!box) {
        next->MoveTo(p);
        return;
    }
    pending = 0;
    pendingCount = savedCount = 0;
    started = 0;
    startPoint = lastPoint = p;
    startRegion = lastRegion = Region(p);
    if (startRegion == 0) {
        Send(p, 0);
        lastEmittedRegion = outputStartRegion = 0;
        lastNotedRegion = 0;
        lastSent = 1;
    } else {
        lastNotedRegion = startRegion;
        lastSent = 0;
    }
}

void TRoughClipper::LineTo(const TIntPoint& p) {
    if (!box) {
        next->LineTo(p);
        return;
    }
    const int32_t f = Region(p), v = lastRegion;
    const bool straight = TRCAxisParallel(lastPoint, p);
    if (f & v) {
        Drop(f);
    } else {
        if (!lastSent) {
            // Queued corners must go out before the start of this segment, or the path would be
            // out of order.
            Flush(v);
            // With no common side, an axis-parallel segment has its fixed coordinate within the
            // box, so clamping only slides the end along the line: (-5,5) to (20,5) becomes (0,5)
            // to (10,5) in a box from 0 to 10. Tagged segments keep their true ends.
            Send((v != 0 && !pending && straight) ? Clamp(lastPoint) : lastPoint, v);
        }
        if (f != 0 && !pending && straight) {
            Send(Clamp(p), f);
            // The true end was not sent, so the next kept segment must send its own start.
            lastSent = 0;
        } else {
            SendTag();
            Send(p, f);
            lastSent = 1;
        }
        lastNotedRegion = f;
    }
    lastPoint = p;
    lastRegion = f;
    pending = 0;
}

void TRoughClipper::CurveTo(const TIntPoint& c1, const TIntPoint& c2, const TIntPoint& p) {
    if (!box) {
        next->CurveTo(c1, c2, p);
        return;
    }
    const int32_t f = Region(p), v = lastRegion;
    // Both control points must lie beyond the same side too, since either could pull the curve
    // into the box.
    if (v & Region(c1) & Region(c2) & f) {
        Drop(f);
    } else {
        if (!lastSent) {
            Flush(v);
            Send(lastPoint, v);
        }
        SendTag();
        next->CurveTo(c1, c2, p);
        lastSent = 1;
        lastEmittedRegion = lastNotedRegion = f;
    }
    lastPoint = p;
    lastRegion = f;
    pending = 0;
}

void TRoughClipper::Close() {
    if (!box) {
        next->Close();
        return;
    }
    if (lastPoint.x != startPoint.x || lastPoint.y != startPoint.y) LineTo(startPoint);
    if (started) {
        if (pendingCount > 0 && (BeforeLastPending(lastEmittedRegion) & startRegion)) --pendingCount;
        int32_t i = 0;
        // Matching regions at the tail and at the saved head are an excursion out and back, so
        // they cancel in pairs. The last one cancelled is kept in startRegion, as its corner may
        // still be needed once.
        for (;;) {
            if (pendingCount == 0 && i >= savedCount) break;
            const int32_t current = pendingCount > 0 ? pendingRegions[pendingCount - 1] : lastEmittedRegion;
            const int32_t target = i < savedCount ? savedRegions[i] : outputStartRegion;
            if (current != target) break;
            if (pendingCount > 0) --pendingCount;
            if (i < savedCount) ++i;
            startRegion = current;
        }
        for (int32_t k = 0; k < pendingCount; ++k) SendCorner(pendingRegions[k]);
        // Read after the queued corners went out, because sending them changes lastEmittedRegion.
        const int32_t target = i < savedCount ? savedRegions[i] : outputStartRegion;
        if (startRegion != 0 && !(lastEmittedRegion & target)) SendCorner(startRegion);
        for (int32_t k = i; k < savedCount; ++k) SendCorner(savedRegions[k]);
    } else if (pendingCount > 2) {
        // No segment was kept, and fewer than three turns cannot surround the box. A square with
        // corners in 5, 9, 10, 6 queues 9, 10, 6; as 6 and 9 share no side, the start corner 5
        // completes the outline.
        for (int32_t k = 0; k < pendingCount; ++k) SendCorner(pendingRegions[k]);
        if (!(pendingRegions[pendingCount - 1] & pendingRegions[0])) SendCorner(startRegion);
    }
    pendingCount = savedCount = 0;
    if (started) {
        // A tag is still waiting here only if the contour already ended on its start point, as the
        // closing line uses it up otherwise.
        SendTag();
        next->Close();
        started = 0;
    }
    pending = 0;
}

void TRoughClipper::EndOpen() {
    if (!box) {
        next->EndOpen();
        return;
    }
    if (started) {
        SendTag();
        next->EndOpen();
        started = 0;
    }
    // An open contour encloses nothing, so its outstanding corners are discarded rather than sent.
    pendingCount = savedCount = 0;
    pending = 0;
}

}  // namespace ADT
