#pragma once
// One contour of a path: what a content stream draws from one "m" (or one
// "re") up to the next, kept as path commands (GPathBuffer) in the user
// space of the element that owns it. The table of its path (GOPathBase) is
// its owner: it receives the sub-path's changes and gives the matrix that
// maps the contour into the content's space.
//
// The box is cached, since selections, hit tests and reports ask for it
// very often; every change clears the cache and the next request computes
// it again. A box equal to (0, 0, 0, 0) counts as not computed.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOContentObject.h"
#include "GPathBuffer.h"
#include "GPointBase.h"
#include "GRectBase.h"

class GOLineState;
class GOPath;
class GOPathBase;
class GQuad;

class GOSubPath : public GOContentObject {
public:
    typedef GPointBase<double> Point;

    // Empty, without owner.
    GOSubPath();
    // The commands (and the selection bits and user flags) of `other`;
    // without owner, the box not computed.
    GOSubPath(const GOSubPath& other);
    ~GOSubPath() override;

    static constexpr int32_t kKind = 17;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // A plain copy; the strategy is not used.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // Tells the owner (when there is one) that the contour changed.
    virtual void Changed();
    // 4 for a rectangle, 1 for each move, line and curve, 0 for a close.
    virtual int32_t GetNodeCount() const;
    // The box in the owner's space after its matrix, widened by the stroke
    // when the owner is a stroked path. Only sub-paths with an owner have one.
    virtual void GetBoundingBox(GRectBase<double>& out) const;
    // False for a sub-path without box; true when the region holds the box;
    // else the exact test when the region meets the box.
    virtual bool HitTestQuick(const GQuad& region) const;
    // Whether the contour, painted as its owner paints it, meets the region;
    // with `fill` a clipping contour is tested as its area under its rule too.
    virtual bool HitTestAs(const GQuad& region, bool fill) const;
    virtual bool HitTest(const GQuad& region) const;
    virtual void SetOwner(GOPathBase* owner);
    GOPathBase* GetOwner() const { return fOwner; }

    virtual void CurveTo(const Point& control1, const Point& control2, const Point& end);
    // "v": the first control point is the current point.
    virtual void CurveToV(const Point& control2, const Point& end);
    // "y": the second control point is the end point.
    virtual void CurveToY(const Point& control1, const Point& end);
    virtual void LineTo(const Point& point);
    // Discards every command: the contour starts anew.
    virtual void MoveTo(const Point& point);
    // Discards every command and keeps one rectangle (left, bottom, right,
    // top); the infinite rectangle gets infinite width and height.
    virtual void SetRectangle(const GRectBase<double>& rect);
    virtual void SetRectangle(const Point& origin, const Point& size);
    // The first point of the first command; (0, 0) when it has none.
    virtual void GetStartPoint(Point& out) const;
    // Where the pen stands after the last command. The result carries no information.
    virtual bool GetCurrentPoint(Point& out) const;
    virtual void Close();
    // Whether the last command is a close or a rectangle.
    virtual bool IsClosed() const;
    // Takes the closes off the end; a last rectangle becomes a move and three lines.
    virtual void Open();
    // The same contour drawn the other way round.
    virtual void Reverse();
    virtual const GPathBuffer& GetPathData() const { return fData; }
    // Maps every point; a rectangle becomes a move, three lines and a close.
    virtual GOSubPath* Transform(const GMatrixBase<double>& matrix);

    // A path of its own that paints this one contour as the owner paints
    // it (a clipping contour as its hairline, and with `fill` also as its
    // area). The caller owns the result. Only for sub-paths with an owner.
    GOPath* MakePath(bool fill) const;
    // Forgets the cached box.
    void ClearCachedBox() const { fBox = GRectBase<double>(); }

protected:
    // Replaces the commands (the box is cleared; no announcement).
    void SetPathData(const GBuffer& data);
    GPathBuffer& PathData() { return fData; }
    // After a change of the commands: the box is cleared and the owner told.
    void DataChanged();

private:
    // The box without stroke, mapped by `matrix`.
    void ComputeBox(GRectBase<double>& out, const GMatrixBase<double>& matrix) const;

    GOPathBase* fOwner = nullptr;
    GPathBuffer fData;
    mutable GRectBase<double> fBox;
};
