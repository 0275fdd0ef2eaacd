#pragma once
// One node of a contour in its editable form: an anchor (move, line or the
// end of a curve) or a control point of the curve next to it. A curve is
// laid out as first control, end anchor, second control; the forms "v" and
// "y" lack one of the controls. The closed flag sits on the last anchor of
// a closed contour.
#include <cstdint>

#include "GOSelectable.h"
#include "GOUserFlags.h"
#include "GPointBase.h"

class GOPathNode : public GOSelectable, public GOUserFlags {
public:
    enum Type : int32_t {
        kMove = 1,
        kLine = 2,
        kCurve = 4,        // both controls explicit
        kCurveFirst = 8,   // "y": only the first control, the second is the end point
        kCurveSecond = 16, // "v": only the second control, the first is the previous anchor
        kControl = 32
    };
    static constexpr int32_t kTypeMask = 63;
    static constexpr int32_t kClosedFlag = 64;
    // User flag of the nodes the last edit made or changed.
    static constexpr uint32_t kRecentFlag = 2;

    GOPathNode() = default;
    GOPathNode(const GPointBase<double>& point, int32_t type) : fPoint(point), fKind(type & kTypeMask) {}
    GOPathNode(const GOPathNode& other) = default;
    GOPathNode& operator=(const GOPathNode& other) = default;
    ~GOPathNode() override = default;

    virtual void SetType(int32_t type) { fKind = (fKind & ~kTypeMask) | (type & kTypeMask); }
    virtual int32_t GetType() const { return fKind & kTypeMask; }
    virtual void SetPoint(const GPointBase<double>& point) { fPoint = point; }
    virtual void GetPoint(GPointBase<double>& out) const { out = fPoint; }
    virtual const GPointBase<double>& PointRef() const { return fPoint; }
    virtual GPointBase<double>& PointRef() { return fPoint; }
    virtual void SetClosed(bool closed) { fKind = closed ? (fKind | kClosedFlag) : (fKind & ~kClosedFlag); }
    virtual bool IsClosed() const { return (fKind & kClosedFlag) != 0; }
    virtual bool IsAnchor() const { return (GetType() & 31) != 0; }
    virtual bool HasControlBefore() const { return (GetType() & 12) != 0; }
    virtual bool HasControlAfter() const { return (GetType() & 20) != 0; }

private:
    GPointBase<double> fPoint;
    int32_t fKind = 0;
};
