/*
 * Turns a Photoshop path resource of 26-byte records into the segments of an ImagePath.
 * ReadPathResource walks the records with the state of the current subpath, as a curve needs the
 * leaving control point of the previous knot and a closed subpath returns to its first. It draws
 * through MoveTo, CurveTo and ClosePath, which keep fStart and fCurrent up to date; MoveTo has to
 * come first in a subpath.
 */
#include "PhotoshopPaths.h"

namespace KvelImg {

void ImagePath::MoveTo(const ClipPathPoint& p) {
    fStart = fCurrent = p;
    // An open subpath before this one is ended with a bare close marker, without a joining line.
    if (!fSegments.empty() && fSegments.back().kind != ClipPathSegment::kClose) {
        ClipPathSegment close;
        close.kind = ClipPathSegment::kClose;
        fSegments.push_back(close);
    }
    fOpen = true;
}

void ImagePath::CurveTo(const ClipPathPoint& end, const ClipPathPoint& control1, const ClipPathPoint& control2) {
    ClipPathSegment curve;
    curve.kind = ClipPathSegment::kCurve;
    curve.start = fCurrent;
    curve.end = end;
    curve.control1 = control1;
    curve.control2 = control2;
    fSegments.push_back(curve);
    fCurrent = end;
}

void ImagePath::ClosePath() {
    if (!fSegments.empty()) {
        const ClipPathPoint last = fSegments.back().end;
        // The joining line is left out when the last segment already ends on the start, as after
        // finishClosed's curve.
        if (fSegments.back().kind != ClipPathSegment::kClose && (last.x != fStart.x || last.y != fStart.y)) {
            ClipPathSegment line;
            line.kind = ClipPathSegment::kLine;
            line.start = last;
            line.end = fStart;
            fSegments.push_back(line);
        }
    }
    ClipPathSegment close;
    close.kind = ClipPathSegment::kClose;
    fSegments.push_back(close);
    fCurrent = fStart;
    fOpen = false;
}

bool ImagePath::IsEmpty() const {
    return fSegments.empty() || (fSegments.size() == 1 && fSegments[0].kind == ClipPathSegment::kClose);
}

namespace {

int32_t Signed32(const uint8_t* p) {
    // Widening to unsigned first keeps a top byte of 0x80 or more from overflowing a signed shift.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                                static_cast<uint32_t>(p[2]) << 8 | p[3]);
}

// Vertical, then horizontal; stored as x = horizontal, y = vertical.
ClipPathPoint ReadPoint(const uint8_t* p) {
    ClipPathPoint point;
    // 8.24 fixed point: 0x00800000 gives 0.5, and negative values are possible.
    point.y = Signed32(p) / 16777216.0;
    point.x = Signed32(p + 4) / 16777216.0;
    return point;
}

}  // namespace

ImagePath ReadPathResource(const uint8_t* data, size_t size) {
    if (size % 26 != 0) throw PathRecordError();
    ImagePath path;
    bool inClosed = false;  // the subpath being read is a closed one with knots
    bool first = true;
    ClipPathPoint firstAnchor, firstPreceding, leaving;
    auto finishClosed = [&] {
        if (!inClosed) return;
        // Joins the last knot to the first, using the control points on their facing sides.
        path.CurveTo(firstAnchor, leaving, firstPreceding);
        path.ClosePath();
        inClosed = false;
    };
    bool closedSubpath = false;
    for (size_t at = 0; at < size; at += 26) {
        const uint8_t* record = data + at;
        const uint16_t selector = static_cast<uint16_t>(record[0] << 8 | record[1]);
        switch (selector) {
            case 0:
            case 3:
                finishClosed();
                closedSubpath = selector == 0;
                first = true;
                break;
            case 1:
            case 2:
            case 4:
            case 5: {
                const ClipPathPoint preceding = ReadPoint(record + 2);
                const ClipPathPoint anchor = ReadPoint(record + 10);
                const ClipPathPoint leavingNow = ReadPoint(record + 18);
                if (first) {
                    path.MoveTo(anchor);
                    firstAnchor = anchor;
                    firstPreceding = preceding;
                    first = false;
                    // Set at the first knot, so a closed subpath without knots draws nothing.
                    inClosed = closedSubpath;
                } else {
                    path.CurveTo(anchor, leaving, preceding);
                }
                leaving = leavingNow;
                break;
            }
            default:
                break;
        }
    }
    // No record follows the last subpath to close it.
    finishClosed();
    return path;
}

}  // namespace KvelImg
