#pragma once
// Selects the objects of each page that lie inside, outside, across or over
// a region of the page (identity 2004). The region is a page box, the
// printing area, a rectangle in the page's displayed coordinates, or an
// area placed against a page box by anchors and an offset; an owned hit
// test does the test of each object. A clipping path is selected together
// with its sub-paths when every one of them passes, and none of them
// otherwise.
//
// Use: 0 the page box (1 to 5; another value gives the all-zero region),
// 1 the printing area (bleed box, else art box, else trim box), 2 the
// rectangle, 3 the placed area, 4 the art box, else the trim box; another
// value gives the all-zero region. A rectangle or area that is not finite
// or whose sides are inverted gives an empty region: nothing lies inside or
// across it, everything outside.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"
#include "GOVSelectHitElement.h"
#include "GPointBase.h"
#include "GRectBase.h"

class GBuffer;
class GOAnnotation;
class GValue;
class GOClipPath;
class GOClipText;
class GOElement;
class GOPage;
class GOSubPath;

class GOVSelectInRegion : public GOVDefaultSelect {
public:
    typedef GRectBase<double> Rect;
    typedef GPointBase<double> Point;

    static constexpr int32_t kIdentity = 2004;
    enum Use : int32_t { kUsePageBox = 0, kUsePrintingArea = 1, kUseRect = 2, kUseArea = 3, kUseArtOrTrim = 4 };

    // Use 2 over the rectangle, in displayed page coordinates.
    GOVSelectInRegion(const Rect& rect, bool inside, bool overlapping, bool handleAnnotations);
    // Use 0 over the page box.
    GOVSelectInRegion(int32_t pageBox, bool inside, bool overlapping, bool handleAnnotations);
    GOVSelectInRegion(const GOVSelectInRegion& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectInRegion(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 6; }
    // The lowest version that holds the settings, with the keys it implies.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void UsePrintingArea() { SetUse(kUsePrintingArea); }
    void SetUse(int32_t use);

    bool SelectBeginPage(GOPage* page) override;
    bool SelectElement(GOElement* element) override;
    bool SelectClipText(GOClipText* text) override;
    bool SelectAnnotation(GOAnnotation* annotation) override;
    bool SelectSubPath(GOSubPath* subPath) override;
    bool SelectClipPath(GOClipPath* clipPath) override;

    // The region of the page as the settings make it; `empty` tells an
    // empty region (then the rectangle is all zero).
    Rect ComputeRegion(GOPage* page, bool& empty) const;
    // The stored version the settings need.
    int32_t GetNeededVersion() const;
    // The settings as the builders gave them, "(page box, inside,
    // overlapping, annotations)", then the use when it is not the page box.
    std::string DescribeArguments() const;

    int32_t GetPageBox() const { return fPageBox; }
    int32_t GetHitType() const { return fHitType; }
    bool GetHandleAnnotations() const { return fHandleAnnotations; }
    const Rect& GetRect() const { return fRect; }
    int32_t GetUse() const { return fUse; }
    const Rect& GetArea() const { return fArea; }
    int32_t GetReferenceBox() const { return fReferenceBox; }
    int32_t GetReferenceBoxAnchor() const { return fReferenceBoxAnchor; }
    int32_t GetAreaAnchor() const { return fAreaAnchor; }
    const Point& GetOffset() const { return fOffset; }
    bool GetUsePageRotation() const { return fUsePageRotation; }
    const GOVSelectHitElement& GetHitTest() const { return fHitTest; }
    bool IsRegionEmpty() const { return fRegionEmpty; }

private:
    void Setup();
    // Every setting through SetParameter (publishing) or ReplaceParameter.
    void PutParameters(void (GOVisitorBase::*put)(const GBuffer&, const GValue&));
    void ConfigureHitTest();
    void UpdateCategory();
    // What every object answers against an empty region.
    bool EmptyRegionAnswer() const;

    int32_t fPageBox = 4;
    int32_t fHitType = GOVSelectHitElement::kInsideOrOverlap;
    bool fHandleAnnotations = false;
    Rect fRect;
    int32_t fUse = kUsePageBox;
    Rect fArea;
    int32_t fReferenceBox = 1;
    int32_t fReferenceBoxAnchor = 0;
    int32_t fAreaAnchor = 0;
    Point fOffset;
    bool fUsePageRotation = true;
    GOVSelectHitElement fHitTest;
    // 1 undecided, 2 every sub-path of the current clipping path is hit, 0 not every one.
    int32_t fClipPathState = 1;
    bool fRegionEmpty = false;
};
