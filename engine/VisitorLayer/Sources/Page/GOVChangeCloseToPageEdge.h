#pragma once
// Enlarges the rectangles and form boxes that lie close to the page edge so
// that they reach the bleed limit (identity 4505): filled axis-aligned
// rectangles (each sub-path of a compound path with "DubiousCheck"),
// rectangular clipping sub-paths and form XObject bounding boxes. What is
// close, and the page's close and extend rectangles, come from a
// GOVSelectCloseToPageEdge built from the fix's twelve values.
//
// A side is extended when the object's page-space box ends in that side's
// margin strip (between the close and the trim edge) without reaching the
// extend rectangle; a stroked rectangle keeps its stroke's margin around
// the geometry. Objects whose matrix cannot be inverted are left alone; a
// form XObject drawn elsewhere too gets a box of its own.
#include <cstdint>

#include "GOVChange.h"
#include "GOVPageEdgeTuple.h"
#include "GOVSelectCloseToPageEdge.h"
#include "GRectBase.h"

class GOPathBase;

class GOVChangeCloseToPageEdge : public GOVDefaultChange {
public:
    typedef GRectBase<double> Rect;

    static constexpr int32_t kIdentity = 4505;

    // "DubiousCheck" on.
    GOVChangeCloseToPageEdge();
    GOVChangeCloseToPageEdge(double closeLeft, double closeRight, double closeTop, double closeBottom,
                             bool closeMirror, int32_t extendChoice, double extendLeft, double extendRight,
                             double extendTop, double extendBottom, bool extendMirror, bool dubiousCheck);
    explicit GOVChangeCloseToPageEdge(const GOVPageEdgeTuple& values);
    // The copy's selection is built anew from the values in force.
    GOVChangeCloseToPageEdge(const GOVChangeCloseToPageEdge& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeCloseToPageEdge(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // Keys 1 to 12, no version list.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    // The page's rectangles are made whether or not the page is selected.
    void BeginPage(GOPage* object) override;
    int32_t ChangePath(GOPath* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;
    int32_t ChangeBeginForm(GOForm* object) override;

    const GOVPageEdgeTuple& GetTuple() const { return fValues; }
    const Rect& GetCloseRect() const { return fClose; }
    const Rect& GetExtendRect() const { return fExtend; }

    // The extension rule: the box `box` (page space) grown to reach the
    // extend rectangle on each side that ends in its margin strip; false
    // when no side applies.
    static bool Extend(const Rect& box, const Rect& close, const Rect& extend, Rect& out);

private:
    // Steps for every sub-path of `paths` (a path or a clip) mapped by
    // `matrix`; the number of sub-paths replaced.
    int32_t EnlargeSubPaths(GOPathBase& paths, bool dubious);

    GOVPageEdgeTuple fValues;
    Rect fClose;
    Rect fExtend;
    GOVSelectCloseToPageEdge fSelection;
};
