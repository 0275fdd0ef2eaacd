#pragma once
// The hit test of one object against a rectangular region of the page: does
// the object's painted area lie inside the region, meet it, lie outside it
// or cover it. A building block of the region, safe-zone, page-edge and
// empty-page selections and of the annotation checks: it has no identity of
// its own, stores nothing and is not registered.
//
// Hit types: 0 inside, 1 inside or overlapping, 2 outside, 3 outside or
// overlapping, 4 completely covering. The boxes decide first; where a box
// only overlaps the region, the object's exact test of the region's
// quadrilateral decides.
//
// SetHitMode is the plain annotation box test the printable-area check
// relies on: in mode 1 an annotation whose rectangle meets the region
// (touching edges count) is hit, other modes hit nothing.
#include <cstdint>
#include <functional>

#include "GOVDefaultSelect.h"
#include "GRectBase.h"

class GOAnnotation;
class GOClipText;
class GOElement;
class GOSubPath;
class GQuad;

// The hit type of the three flags of a hit test: covering gives 4 whatever
// the others say; otherwise 0 inside, 1 inside or overlapping, 2 outside,
// 3 outside or overlapping. SetHitType takes it back.
int32_t HitTypeFromFlags(bool inside, bool overlapping, bool covering);

class GOVSelectHitElement : public GOVDefaultSelect {
public:
    typedef GRectBase<double> Rect;
    enum HitType : int32_t { kInside = 0, kInsideOrOverlap = 1, kOutside = 2, kOutsideOrOverlap = 3, kCovering = 4 };

    // A box with a validity flag.
    struct FlaggedBox {
        Rect box;
        bool valid = false;
    };
    typedef std::function<bool(const GQuad&)> ExactTest;

    // The all-zero region, hit type 1, every other flag off.
    GOVSelectHitElement();
    // Hit type 0 with `insideOnly`, else 1.
    GOVSelectHitElement(const Rect& region, bool stopAfterFirstHit, bool insideOnly, bool handleAnnotations);
    // Copies the region and the flags; the copy has found nothing yet.
    GOVSelectHitElement(const GOVSelectHitElement& other);

    GOVisitorBase* Clone() const override { return new GOVSelectHitElement(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // A zero width or height is widened by 0.5 on each side (unless a side
    // is infinite), so that a region that is a line still meets what lies on it.
    void SetRegion(const Rect& region);
    const Rect& GetRegion() const { return fRegion; }
    // 0 to 4; any other value changes nothing.
    void SetHitType(int32_t type);
    int32_t GetHitType() const;
    void SetUseClipping(bool on) { fUseClipping = on; }
    bool GetUseClipping() const { return fUseClipping; }
    // Handed to the sub-path's exact test: a clipping contour then counts
    // with its area too.
    void SetSubPathFlag(bool on) { fSubPathFlag = on; }
    bool GetSubPathFlag() const { return fSubPathFlag; }
    void SetStopAfterFirstHit(bool on) { fStopAfterFirstHit = on; }
    bool GetStopAfterFirstHit() const { return fStopAfterFirstHit; }
    void SetHandleAnnotations(bool on) { fHandleAnnotations = on; }
    bool GetHandleAnnotations() const { return fHandleAnnotations; }
    bool HasFoundHit() const { return fHitFound; }

    void SetHitMode(int32_t mode) {
        fBoxMode = mode;
        fAnnotationBoxTest = true;
    }
    int32_t GetHitMode() const { return fBoxMode; }
    // The annotation box test of the hit mode.
    bool Hits(const Rect& box) const;

    bool SelectElement(GOElement* object) override;
    bool SelectSubPath(GOSubPath* object) override;
    bool SelectClipText(GOClipText* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;

    // The box tests of one mode (the hit type's numbers): false whenever
    // `object` is not valid.
    static bool TestInMode(int32_t mode, const FlaggedBox& object, const FlaggedBox& region, const ExactTest& exact);
    static bool IsInside(const FlaggedBox& object, const FlaggedBox& region);
    static bool IsExact(const FlaggedBox& object, const FlaggedBox& region, const ExactTest& exact);
    static bool IsOutside(const FlaggedBox& object, const FlaggedBox& region, const ExactTest& exact);
    static bool IsCovering(const FlaggedBox& object, const FlaggedBox& region);

private:
    // Refused inside soft masks, patterns and glyphs, and once a hit was found
    // when only the first counts.
    bool Refused() const;
    bool Found(bool result) {
        if (result) fHitFound = true;
        return result;
    }

    Rect fRegion;
    bool fStopAfterFirstHit = false;
    bool fHitFound = false;
    bool fHandleAnnotations = false;
    bool fUseClipping = false;
    bool fSubPathFlag = false;
    bool fInside = true;
    bool fOverlap = true;
    bool fCovering = false;
    bool fAnnotationBoxTest = false;
    int32_t fBoxMode = 0;
};

#include "GConcreteValueImp.h"

// Hit types travel as action parameters.
template <>
struct GValueTypeOf<GOVSelectHitElement::HitType> {
    static constexpr uint32_t kType = GValueImp::kTypeSelectHitElementHitType;
};
