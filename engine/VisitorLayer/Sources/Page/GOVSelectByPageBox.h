#pragma once
// Selects the pages whose page box (cut to the media box) has a size that
// compares with a required size, or that equals (or differs from) a
// rectangle. It answers when the page begins and gives the page's answer
// to everything on the page, so the steps after it reach the content too.
//
// Size relations ("SelectTypeWidth", "SelectTypeHeight"): 0 not equal to,
// 1 equal to, 2 smaller than, 3 smaller than or equal to, 4 larger than,
// 5 larger than or equal to, any other code equal to; each compares within
// the tolerance. In the rectangle test relation 0 picks unequal rectangles
// and every other code equal ones. `Invert` negates the answer; the page
// checks set it to pick the pages that fail their requirement.
#include <cstdint>

#include "GComparator.h"
#include "GOVDefaultSelect.h"
#include "GRectBase.h"
#include "GSizeBase.h"

class GOPage;

class GOVSelectByPageBox : public GOVDefaultSelect {
public:
    typedef GRectBase<double> Rect;
    typedef GSizeBase<double> Size;

    static constexpr int32_t kIdentity = 4220;

    // The size test.
    GOVSelectByPageBox(int32_t widthRelation, int32_t heightRelation, int32_t boxType, const Size& size,
                       double tolerance, bool invert);
    // The rectangle test: both relations take `relation`.
    GOVSelectByPageBox(int32_t relation, int32_t boxType, const Rect& rect, double tolerance, bool invert);
    GOVSelectByPageBox(const GOVSelectByPageBox& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectByPageBox(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // Version 1 (keys 1 to 6) when both relations agree and the answer is
    // inverted, the one state that version holds; else version 2 with the
    // height relation under key 7 and the inversion under key 8.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;
    // The document itself is never picked; a new document starts unanswered.
    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;

    // The test of one page, without the inversion.
    bool Meets(GOPage* page) const;

    int32_t GetPageBoxType() const { return fPageBoxType; }
    const Rect& GetPageBoxRect() const { return fPageBoxRect; }
    const Size& GetPageBoxSize() const { return fPageBoxSize; }
    bool GetCheckSize() const { return fCheckSize; }
    double GetTolerance() const { return fTolerance; }
    int32_t GetSelectTypeWidth() const { return fSelectTypeWidth; }
    int32_t GetSelectTypeHeight() const { return fSelectTypeHeight; }
    bool GetInvert() const { return fInvert; }
    bool GetLastResult() const { return fLastResult; }

    // What the page visitors measure: the page box of the type cut to the
    // media box.
    static Rect MeasuredBox(GOPage* page, int32_t boxType);
    // Width and height as stored (x1 - x0, y1 - y0); plus infinity for a
    // rectangle with an unbounded side, and for one whose sides give no
    // number (both at the same infinity).
    static double Width(const Rect& rect);
    static double Height(const Rect& rect);
    // The tolerance comparator's operator of a size relation.
    static GComparatorBase::Operator RelationOperator(int32_t relation);
    // Whether `value` stands in the relation to `required`.
    static bool MeetsRelation(int32_t relation, double value, double required, double tolerance);

private:
    int32_t fPageBoxType;
    Rect fPageBoxRect;
    Size fPageBoxSize;
    bool fCheckSize;
    double fTolerance;
    int32_t fSelectTypeWidth;
    int32_t fSelectTypeHeight;
    bool fLastResult = false;
    bool fInvert;
};
