/*
 * Removes clips that leave the clipped content unchanged. The strategy decides which containers
 * are entered; for each element and form met on the way, the visitor takes the bounding box and
 * passes it with the clip to Simplify. Simplify descends into clipping groups, drops rectangles
 * that hold the box and narrows the box by the clips it keeps. The flag fRemoved carries the news
 * of a drop back to VisitElement, which replaces the clip only then.
 */
#include "ClipOptimizeVisitor.h"

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOResource.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"

namespace QVTrapper {

namespace {

// Built on the first call and shared afterwards.
const GOTypeSet& Containers() {
    static const GOTypeSet kinds = [] {
        GOTypeSet set(GOPageContent::kKind);
        set |= GOTypeSet(GOFormContent::kKind);
        set |= GOTypeSet(GOFormResource::kKind);
        set |= GOTypeSet(GOMarkedContainerContent::kKind);
        return set;
    }();
    return kinds;
}

}  // namespace

// The strategy

bool QVProcessingStrategy::WantsObject(const GOTypeSet& kinds) const { return kinds.Intersects(Containers()); }

void QVProcessingStrategy::ProcessChild(GOResource* resource, GOVisitor& visitor) {
    if (resource != nullptr) resource->Accept(visitor);
}

// The clip optimiser

ClipOptimizeVisitor::~ClipOptimizeVisitor() = default;

// Compares coordinates exactly, after the clip's matrix. A wrong "no" merely keeps a clip, so
// doubtful shapes are refused; a rectangle operator, for example, passes only if the matrix has no
// b or c part.
bool ClipOptimizeVisitor::IsAxisRectangle(const GOClipPath& clip) {
    if (clip.GetSubPathCount() != 1) return false;
    GMatrixBase<double> m;
    clip.GetMatrix(m);
    GPathBuffer::Iterator it(clip.GetSubPath(0)->GetPathData());
    if (!it.Next()) return false;
    if (it.Kind() == GPathBuffer::kRect) return m.b == 0 && m.c == 0;
    if (it.Kind() != GPathBuffer::kMoveTo) return false;
    GPointBase<double> previous = it.Point(0);
    previous.Transform(m);
    int32_t lines = 0;
    // 0 none yet, 1 horizontal, 2 vertical.
    int32_t direction = 0;
    while (it.Next() && it.Kind() != GPathBuffer::kClose) {
        if (it.Kind() != GPathBuffer::kLineTo) return false;
        GPointBase<double> point = it.Point(0);
        point.Transform(m);
        int32_t now;
        if (point.y == previous.y && point.x != previous.x)
            now = 1;
        else if (point.x == previous.x)
            now = 2;
        else
            return false;
        // Two lines in a row along the same axis, such as a side drawn in two pieces, are refused.
        if (now == direction) return false;
        direction = now;
        if (++lines > 4) return false;
        previous = point;
    }
    return lines == 3 || lines == 4;
}

// `box` is both input and output. Take a box from 10 to 20 on both axes: a clip from 0 to 15 stays
// and cuts it to 10 to 15, after which a clip from 5 to 16, too small before, can go. Getting the
// same pointer back means nothing changed.
GSharedObject<GOClippingObject> ClipOptimizeVisitor::Simplify(GRectBase<double>& box, GOClippingObject* clip) {
    GSharedObject<GOClippingObject> kept(clip);
    if (clip == nullptr) return kept;
    if (auto* path = dynamic_cast<GOClipPath*>(clip)) {
        GRectBase<double> bounds;
        path->GetBoundingBox(bounds);
        if (IsAxisRectangle(*path) && bounds.Contains(box)) {
            fRemoved = true;
            return GSharedObject<GOClippingObject>();
        }
        box.Intersect(bounds);
        return kept;
    }
    if (auto* text = dynamic_cast<GOClipText*>(clip)) {
        GRectBase<double> bounds;
        text->GetBoundingBox(bounds);
        box.Intersect(bounds);
        return kept;
    }
    auto* group = dynamic_cast<GOClippingGroup*>(clip);
    if (group == nullptr) return kept;
    GSharedObject<GOClippingGroup> writable;
    // Backwards, so that removing a member does not shift those still to be visited.
    for (int32_t i = group->GetCount() - 1; i >= 0; --i) {
        GOClippingGroup* current = writable ? writable.Get() : group;
        GOClippingObject* member = current->GetAt(i);
        GSharedObject<GOClippingObject> simplified = Simplify(box, member);
        if (simplified.Get() == member) continue;
        if (!writable) {
            // Copy on write: other elements may hold the same group.
            writable = static_cast<GOClippingGroup*>(group->MakeUnique());
            current = writable.Get();
            // Read again from the group that is about to be changed.
            member = current->GetAt(i);
        }
        // Holds a reference so that the member outlives its removal from the group.
        GSharedObject<GOClippingObject> holdMember(member);
        current->Remove(member);
        if (simplified) current->Add(simplified.Get());
    }
    GOClippingGroup* result = writable ? writable.Get() : group;
    // A group that lost all its members becomes no clip at all.
    if (result->GetCount() == 0) return GSharedObject<GOClippingObject>();
    return GSharedObject<GOClippingObject>(result);
}

void ClipOptimizeVisitor::BeginForm(GOForm* form) {
    if (form == nullptr) return;
    GRectBase<double> box;
    form->GetBoundingBox(box);
    GSharedObject<GOClippingObject> simplified = Simplify(box, form->GetClip());
    // Pointers are compared here because fRemoved is reset only in VisitElement and may still be
    // set from earlier.
    if (simplified.Get() != form->GetClip()) form->SetClip(simplified.Get());
}

void ClipOptimizeVisitor::VisitElement(GOElement* element) {
    if (element == nullptr) return;
    fRemoved = false;
    GRectBase<double> box;
    element->GetBoundingBox(box);
    GSharedObject<GOClippingObject> simplified = Simplify(box, element->GetClip());
    if (fRemoved) element->SetClip(simplified.Get());
}

}  // namespace QVTrapper
