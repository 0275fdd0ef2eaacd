#pragma once
// Outlines are written point by point in the editor's coordinates and
// stored in the database's. The builder keeps end points inside the working
// area [-9,500,000, 29,500,000] and curve controls inside the database's
// usable range, so that every stored row and column fits. On top of it: the
// ready-made rectangle and ellipse outlines and the transformed, closed and
// reoriented copies of outlines and compounds.
#include "Geometry.h"
#include "KvelDB.h"

namespace KvelObj {

class Outline;
class Compound;

class PathBuilder {
public:
    static constexpr int32_t kAreaLow = -9500000;
    static constexpr int32_t kAreaHigh = 29500000;

    PathBuilder() = default;
    PathBuilder(const PathBuilder&) = delete;
    PathBuilder& operator=(const PathBuilder&) = delete;
    // Deletes an unfinished path.
    ~PathBuilder();

    // Starts a new path (made by the installed factory), discarding an
    // unfinished one.
    void MoveTo(const Point& p);
    // Without a started path these report through the diagnostic report and
    // do nothing; Close and Finish then hand out none.
    void LineTo(const Point& p);
    void CurveTo(const Point& c1, const Point& c2, const Point& p);
    KvelDB::Path* Close();
    KvelDB::Path* Finish();
    const Point& GetCurrentPoint() const { return fCurrent; }

private:
    bool Started(const char* operation) const;

    KvelDB::Path* fPath = nullptr;
    Point fStart;
    Point fCurrent;
};

// Each a new outline or compound that the caller owns.
Outline* MakeRectanglePath(const Rectangle& r);
Outline* MakeEllipsePath(const Rectangle& r);
Outline* TransformOutline(const Transformation& m, const Outline* outline);
Compound* TransformCompound(const Transformation& m, const Compound* compound);
Outline* ClosedCopy(const KvelDB::Path* outline);
Outline* OrientedCopy(const KvelDB::Path* outline, bool orientation);
// The outline unless it is empty, which is deleted.
Outline* NonEmptyOrNone(Outline* outline);

}  // namespace KvelObj
