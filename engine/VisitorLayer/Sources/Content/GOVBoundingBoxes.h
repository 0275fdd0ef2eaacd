#pragma once
// Where page objects lie, for the code that moves, scales or boxes content:
// built on the stack, sent to a page, a content or an object with Accept,
// and read afterwards. None of them is filed with the registry or reports.
//
// Boxes are measured in the space of the content that holds an object and
// mapped into the page's default user space through the current matrix of
// the walk (the page's rotation and user unit are not applied). The
// all-zero rectangle stands for "nothing", the infinite one for "no limit".
//
// Clip stacks: the page-space clip of each open page and form. A form's
// entry is taken off at its end whatever happened inside it (a visit that
// failed included), and a new page starts from a clean stack, so a failed
// walk leaves no stale clip behind.
#include <cstdint>

#include "GOVInform.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GRectBase.h"
#include "GTable.h"

class GOForm;

// A form's BBox on the page: mapped through its /Matrix, its placement and
// the current matrix of the walk (the matrix of the content that places it).
void GOVFormBoxOnPage(GOForm* form, GRectBase<double>& out);

// The stack of page-space clips shared by the two measuring visitors: every
// form use remembers the depth it found, and its end goes back to it.
class GOVClipStack {
public:
    typedef GRectBase<double> Rect;

    bool IsEmpty() const { return fClips.IsEmpty(); }
    const Rect& Top() const { return fClips[fClips.Count() - 1]; }
    void Push(const Rect& clip) { fClips.Append(clip); }
    void Clear() {
        fClips.RemoveAll();
        fFormDepths.RemoveAll();
    }
    // Called first at the begin of a form use, before anything can fail.
    void EnterForm() { fFormDepths.Append(fClips.Count()); }
    // Called at its end: the clips pushed since are dropped.
    void LeaveForm();

private:
    GTable<Rect> fClips;
    GTable<int32_t> fFormDepths;
};

// The union (bounding box) and the intersection (common box) of the boxes
// of the objects met. With clip awareness every box is first narrowed by its
// element's clip and by the clips of the page and forms around it (a page
// walk seeds that stack). Unbounded objects (a shading painted without a
// clip) are left out.
class GOVGetFixedBoundingBox : public GOVisitorBase {
public:
    typedef GRectBase<double> Rect;

    // The caller's boxes, when given, are united and intersected together
    // with the visitor's own.
    GOVGetFixedBoundingBox(bool selectedOnly, bool includeClips, Rect* callerBox, Rect* callerCommonBox);
    // Copies flags, boxes, caller pointers and strategy; the clip stack
    // starts empty.
    GOVGetFixedBoundingBox(const GOVGetFixedBoundingBox& other);
    ~GOVGetFixedBoundingBox() override;

    GOVisitorBase* Clone() const override { return new GOVGetFixedBoundingBox(*this); }
    int32_t GetFamily() const override { return kFamilyInform; }
    uint32_t GetRequiredPermissions() const override { return 0; }
    bool ChangesDocument() const override { return false; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void SetClipAware(bool clipAware) { fClipAware = clipAware; }
    // True when the box is not inverted (the untouched all-zero box too).
    bool GetBoundingBox(Rect& out) const;
    bool GetCommonBox(Rect& out) const;

    void VisitElement(GOElement* element) override;
    void VisitClipPath(GOClipPath* clip) override;
    void VisitClipText(GOClipText* clip) override;
    // Forms are not measured themselves: their content is.
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    void BeginPage(GOPage* page) override;
    void EndPage(GOPage* page) override;

private:
    void Measure(const Rect& box);

    bool fSelectedOnly;
    bool fIncludeClips;
    bool fClipAware = false;
    Rect fBoundingBox;
    Rect fCommonBox;
    Rect* fCallerBox;
    Rect* fCallerCommonBox;
    GOVClipStack fClips;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};

// The union of the visible boxes: each object's box cut by its own clip, by
// the BBoxes of the forms around it and, optionally, by the page's CropBox.
// An object whose visible part is empty adds nothing.
//
// The result can be infinite: a shading painted without a clip has no
// bounds, and unless a clip, a form BBox or the CropBox limits it, it makes
// the whole result infinite. Callers that store the box must test
// GRectBase::IsInfinite first.
class GOVGetClippedBoundingBox : public GOVisitorBase {
public:
    typedef GRectBase<double> Rect;

    // `result` is the caller's rectangle, all zero on entry.
    GOVGetClippedBoundingBox(bool selectedOnly, bool clipToPage, Rect* result);
    GOVGetClippedBoundingBox(bool selectedOnly, Rect* result);
    // Copies flags, result pointer and strategy; the clip stack starts empty.
    GOVGetClippedBoundingBox(const GOVGetClippedBoundingBox& other);
    ~GOVGetClippedBoundingBox() override;

    GOVisitorBase* Clone() const override { return new GOVGetClippedBoundingBox(*this); }
    int32_t GetFamily() const override { return kFamilyInform; }
    uint32_t GetRequiredPermissions() const override { return 0; }
    bool ChangesDocument() const override { return false; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void VisitElement(GOElement* element) override;
    // An unselected path in selected-only mode counts its selected
    // sub-paths.
    void VisitPath(GOPath* path) override;
    // Clips are not measured on their own.
    void VisitClipPath(GOClipPath*) override {}
    void VisitClipText(GOClipText*) override {}
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    void BeginPage(GOPage* page) override;
    void EndPage(GOPage* page) override;

private:
    // `box` belongs to an element whose clip is `clip` (none allowed).
    void Measure(Rect box, GOClippingObject* clip);

    bool fSelectedOnly;
    Rect* fResult;
    bool fClipToPage;
    GOVClipStack fClips;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};

// One record per selected element, with its own box (no clip, nothing
// merged: an element met twice, as through two uses of one form, is listed
// twice).
struct GOVObjectBox {
    GOElement* element;
    GRectBase<double> box;
};

class GOVGetObjectBBoxes : public GOVDefaultInform {
public:
    // Map mode 1: boxes in page space; otherwise in the space of the
    // content that holds each element.
    GOVGetObjectBBoxes(GTable<GOVObjectBox>* result, int32_t mapMode);
    GOVGetObjectBBoxes(const GOVGetObjectBBoxes& other) = default;
    ~GOVGetObjectBBoxes() override;

    GOVisitorBase* Clone() const override { return new GOVGetObjectBBoxes(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void InformElement(GOElement* element) override;

private:
    bool fMapToPage;
    int32_t fMatrixOption = 1;
    GTable<GOVObjectBox>* fResult;
};
