/*
 * Measures where page objects lie by walking them with visitors. One visitor gathers the union and
 * the intersection of the boxes, one the union of the visible parts, and one lists a box per
 * element. The first two take a box in the space of its content, map it to the page and, where
 * clipping applies, cut it with the top of a page-space clip stack. BeginPage resets that stack,
 * BeginForm can add an entry no wider than the one below, and EndForm returns to the depth found
 * before, so begin and end calls must pair up.
 */
#include "GOVBoundingBoxes.h"

#include <limits>

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingObject.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GSharedObject.h"

namespace {

typedef GRectBase<double> BoxRect;
typedef GMatrixBase<double> BoxMatrix;

// The neutral start for an intersection: the first finite box cut with it comes out unchanged.
BoxRect BoxInfinite() {
    const double inf = std::numeric_limits<double>::infinity();
    return BoxRect(-inf, -inf, inf, inf);
}

void BoxToPage(BoxRect& box) { GOContext::TransformRect(box, 0, false); }

// Equal edges pass, so a flat box of zero height still counts as ordered.
bool BoxIsOrdered(const BoxRect& box) { return box.right >= box.left && box.top >= box.bottom; }

}  // namespace

void GOVFormBoxOnPage(GOForm* form, BoxRect& out) {
    BoxRect box;
    form->GetBBox(box);
    BoxMatrix m;
    form->GetFormMatrix(m);
    BoxMatrix placement;
    form->GetMatrix(placement);
    // The form's own matrix acts first, then its placement, then the matrix of the walk. The three
    // are joined before the box is mapped, because a rectangle mapped step by step could be
    // widened at every rotation.
    m.Concat(placement);
    GOContext::TransformMatrix(m, 0, false);
    box.Transform(m);
    out = box;
}

void GOVClipStack::LeaveForm() {
    // An end without a remembered depth changes nothing, as after Clear. Otherwise a form entered
    // at depth 1 that left two clips behind is cut back from 3 entries to 1.
    if (fFormDepths.IsEmpty()) return;
    const int32_t depth = fFormDepths[fFormDepths.Count() - 1];
    fFormDepths.RemoveAt(fFormDepths.Count() - 1);
    while (fClips.Count() > depth) fClips.RemoveAt(fClips.Count() - 1);
}

// --- the fixed bounding box ---

GOVGetFixedBoundingBox::GOVGetFixedBoundingBox(bool selectedOnly, bool includeClips, Rect* callerBox,
                                               Rect* callerCommonBox)
    : fSelectedOnly(selectedOnly),
      fIncludeClips(includeClips),
      fCommonBox(BoxInfinite()),
      fCallerBox(callerBox),
      fCallerCommonBox(callerCommonBox),
      fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(GOPageContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOFormContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    // Clips are walked whatever fIncludeClips says; VisitClipPath and VisitClipText drop them when
    // it is off.
    fStrategy.AddTypes(GOTypeSet(GOClippingObject::kKind));
}

// The handler is built for this copy instead of being taken from the other visitor. The caller's
// boxes are shared by pointer, so the original and the copy both add to them.
GOVGetFixedBoundingBox::GOVGetFixedBoundingBox(const GOVGetFixedBoundingBox& other)
    : GOVisitorBase(other),
      fSelectedOnly(other.fSelectedOnly),
      fIncludeClips(other.fIncludeClips),
      fClipAware(other.fClipAware),
      fBoundingBox(other.fBoundingBox),
      fCommonBox(other.fCommonBox),
      fCallerBox(other.fCallerBox),
      fCallerCommonBox(other.fCallerCommonBox),
      fStrategy(other.fStrategy),
      fHandler(this) {}

GOVGetFixedBoundingBox::~GOVGetFixedBoundingBox() = default;

bool GOVGetFixedBoundingBox::GetBoundingBox(Rect& out) const {
    out = fBoundingBox;
    return BoxIsOrdered(out);
}

bool GOVGetFixedBoundingBox::GetCommonBox(Rect& out) const {
    // With nothing measured the common box is still infinite, which is ordered, so the answer is
    // true. The output is written even when the answer is false.
    out = fCommonBox;
    return BoxIsOrdered(out);
}

void GOVGetFixedBoundingBox::Measure(const Rect& box) {
    fBoundingBox.Unite(box);
    // The caller's boxes go on from whatever they held, so several visitors can gather into the
    // same pair.
    if (fCallerBox) fCallerBox->Unite(box);
    fCommonBox.Intersect(box);
    if (fCallerCommonBox) fCallerCommonBox->Intersect(box);
}

void GOVGetFixedBoundingBox::VisitElement(GOElement* element) {
    if (!element || (fSelectedOnly && !element->IsSelected())) return;
    Rect box;
    element->GetBoundingBox(box);
    // The element's clip is in the same content space as its box, so this cut must come before the
    // mapping to the page.
    if (fClipAware) {
        GSharedObject<GOClippingObject> clip(element->GetClip());
        if (clip) {
            Rect clipBox;
            clip->GetBoundingBox(clipBox);
            box.Intersect(clipBox);
        }
    }
    // An infinite box is not mapped: infinity times a zero matrix entry is not a number and would
    // spoil the box.
    if (!box.IsInfinite()) BoxToPage(box);
    // The stack holds page-space clips, so this cut comes after the mapping. It can also bound a
    // box that was infinite until here.
    if (fClipAware && !fClips.IsEmpty()) box.Intersect(fClips.Top());
    if (box.IsInfinite()) return;
    Measure(box);
}

void GOVGetFixedBoundingBox::VisitClipPath(GOClipPath* clip) {
    if (!clip || !fIncludeClips || (fSelectedOnly && !clip->IsSelected())) return;
    Rect box;
    // The qualified call measures the path itself, past any override in GOClipPath. Surrounding
    // clips do not narrow this box, even with clip awareness on.
    clip->GOPathBase::GetBoundingBox(box);
    BoxToPage(box);
    Measure(box);
}

void GOVGetFixedBoundingBox::VisitClipText(GOClipText* clip) {
    if (!clip || !fIncludeClips || (fSelectedOnly && !clip->IsSelected())) return;
    Rect box;
    clip->GOTextBase::GetBoundingBox(box);
    BoxToPage(box);
    Measure(box);
}

void GOVGetFixedBoundingBox::BeginForm(GOForm* form) {
    if (!fClipAware || !form) return;
    // Remembering the depth comes before the push, so that LeaveForm takes this form's clip off
    // again.
    fClips.EnterForm();
    Rect clip = fClips.IsEmpty() ? BoxInfinite() : fClips.Top();
    GSharedObject<GOClippingObject> own(form->GetClip());
    if (own) {
        Rect ownBox;
        own->GetBoundingBox(ownBox);
        BoxToPage(ownBox);
        clip.Intersect(ownBox);
    }
    Rect bbox;
    GOVFormBoxOnPage(form, bbox);
    // The new entry lies inside the one below it. With an outer clip of 0 0 100 50 and a form box
    // of 50 0 200 80, the clip pushed is 50 0 100 50.
    clip.Intersect(bbox);
    fClips.Push(clip);
}

void GOVGetFixedBoundingBox::EndForm(GOForm* form) {
    if (fClipAware && form) fClips.LeaveForm();
}

void GOVGetFixedBoundingBox::BeginPage(GOPage*) {
    if (!fClipAware) return;
    fClips.Clear();
    // The infinite seed means that the page itself cuts nothing; only element clips and forms
    // narrow the boxes.
    fClips.Push(BoxInfinite());
}

void GOVGetFixedBoundingBox::EndPage(GOPage*) {
    if (fClipAware) fClips.Clear();
}

// --- the clipped bounding box ---

GOVGetClippedBoundingBox::GOVGetClippedBoundingBox(bool selectedOnly, bool clipToPage, Rect* result)
    : fSelectedOnly(selectedOnly), fResult(result), fClipToPage(clipToPage), fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(GOPageContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOFormContent::kKind));
    fStrategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
}

GOVGetClippedBoundingBox::GOVGetClippedBoundingBox(bool selectedOnly, Rect* result)
    : GOVGetClippedBoundingBox(selectedOnly, true, result) {}

GOVGetClippedBoundingBox::GOVGetClippedBoundingBox(const GOVGetClippedBoundingBox& other)
    : GOVisitorBase(other),
      fSelectedOnly(other.fSelectedOnly),
      fResult(other.fResult),
      fClipToPage(other.fClipToPage),
      fStrategy(other.fStrategy),
      fHandler(this) {}

GOVGetClippedBoundingBox::~GOVGetClippedBoundingBox() = default;

void GOVGetClippedBoundingBox::Measure(Rect box, GOClippingObject* clip) {
    GSharedObject<GOClippingObject> held(clip);
    // In selected-only mode an unselected clip does not cut the box of its element.
    if (held && (!fSelectedOnly || held->IsSelected())) {
        Rect clipBox;
        held->GetBoundingBox(clipBox);
        box.Intersect(clipBox);
    }
    BoxToPage(box);
    if (!fClips.IsEmpty()) box.Intersect(fClips.Top());
    if (box.IsEqual(Rect())) return;
    if (fResult) fResult->Unite(box);
}

void GOVGetClippedBoundingBox::VisitElement(GOElement* element) {
    if (!element || (fSelectedOnly && !element->IsSelected())) return;
    Rect box;
    element->GetBoundingBox(box);
    Measure(box, element->GetClip());
}

void GOVGetClippedBoundingBox::VisitPath(GOPath* path) {
    if (!path) return;
    if (!fSelectedOnly || path->IsSelected()) {
        VisitElement(path);
        return;
    }
    Rect box;
    // Tells an unselected path without selected sub-paths, which must add nothing, from one whose
    // sub-paths gave a box.
    bool any = false;
    for (int32_t i = 0; i < path->GetSubPathCount(); ++i) {
        GOSubPath* subPath = path->GetSubPath(i);
        if (!subPath || !subPath->IsSelected()) continue;
        Rect subBox;
        subPath->GetBoundingBox(subBox);
        box.Unite(subBox);
        any = true;
    }
    // The sub-paths have no clip of their own here; the clip of the whole path cuts their united
    // box.
    if (any) Measure(box, path->GetClip());
}

void GOVGetClippedBoundingBox::BeginForm(GOForm* form) {
    if (!form) return;
    // The depth is remembered before the selection test. In selected-only mode an unselected form
    // pushes no clip, but EndForm still takes one depth off for it.
    fClips.EnterForm();
    if (fSelectedOnly && !form->IsSelected()) return;
    Rect box;
    GOVFormBoxOnPage(form, box);
    if (!fClips.IsEmpty()) box.Intersect(fClips.Top());
    fClips.Push(box);
}

void GOVGetClippedBoundingBox::EndForm(GOForm* form) {
    if (form) fClips.LeaveForm();
}

void GOVGetClippedBoundingBox::BeginPage(GOPage* page) {
    fClips.Clear();
    // Without page clipping the stack stays empty, and Measure then skips the cut until a form
    // pushes its box.
    if (fClipToPage && page) fClips.Push(page->GetBox(GOPage::kCropBox, true));
}

void GOVGetClippedBoundingBox::EndPage(GOPage*) { fClips.Clear(); }

// --- the boxes of the objects ---

GOVGetObjectBBoxes::GOVGetObjectBBoxes(GTable<GOVObjectBox>* result, int32_t mapMode)
    : fMapToPage(mapMode == 1), fResult(result) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
}

GOVGetObjectBBoxes::~GOVGetObjectBBoxes() = default;

void GOVGetObjectBBoxes::InformElement(GOElement* element) {
    if (!element || !fResult) return;
    // The record keeps a bare pointer, so it must not be used after the element is gone.
    GOVObjectBox record{element, GRectBase<double>()};
    element->GetBoundingBox(record.box);
    // Asked not to apply the page's own matrix.
    if (fMapToPage) GOContext::TransformRect(record.box, 0, fMatrixOption != 1);
    fResult->Append(record);
}
