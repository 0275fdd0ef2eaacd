#include "GOClippingObject.h"

#include <vector>

#include "GException.h"
#include "GOCloneStrategyShallow.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOGraphicsState.h"
#include "GOPath.h"
#include "GOTextClippingGroup.h"
#include "GQuad.h"

const GOTypeSet& GOClippingObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClippingObject::GetTypeSet() const { return ClassTypeSet(); }

void GOClippingObject::NotifyChange() {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    if (contents.Count() > 0) {
        if (GOContent* content = contents[contents.Count() - 1]) content->MarkModified();
    }
}

bool GOClippingObject::IncludesClip(const GOClippingObject* other) const { return !other || other == this; }

GOClippingObject* GOClippingObject::MakeUnique() {
    if (GetRefCount() <= 1) return this;
    try {
        GOCloneStrategyShallow strategy;
        return static_cast<GOClippingObject*>(Clone(strategy));
    } catch (GException&) {
        return this;
    }
}

bool GOClippingObject::IntersectsQuad(const GQuad&, bool) const { return false; }

bool GOClippingObject::HasClipping() const { return true; }

void GOClippingObject::GetBoundingBox(GRectBase<double>&) const {}

bool GOClipIntersectsQuad(const GQuad& region, const GOClippingObject* clip) {
    if (!clip) return false;
    // Groups nest as deep as the file says: a work list, not recursion.
    // Each entry is a clip that must be met; a text clipping group is met
    // when any of its members is, which a nested list decides.
    auto metAlone = [&](const GOClippingObject* c) -> int {
        // 1 met, 0 not met, -1 a group to open.
        const GOTypeSet& kinds = c->GetTypeSet();
        if (kinds.Intersects(GOTypeSet(GOClippingGroup::kKind))) return -1;
        if (kinds.Intersects(GOTypeSet(GOClipPath::kKind))) {
            const GOClipPath* path = static_cast<const GOClipPath*>(c);
            GOGraphicsState state(GOGraphicsState::GetDefault());
            path->GetGraphicsState(state);
            state.SetFillType(path->GetFillRule());
            state.SetStroked(false);
            GOPath test(*path, state);
            return test.IntersectsQuadExactly(region) ? 1 : 0;
        }
        if (kinds.Intersects(GOTypeSet(GOClipText::kKind))) return c->IntersectsQuad(region, true) ? 1 : 0;
        return 0;
    };
    // Evaluates one clip with an explicit stack of groups under evaluation.
    struct Frame {
        const GOClippingGroup* group;
        bool any;        // text clipping group: met when any member is
        int32_t next;    // the next member to look at
        bool decided;
        bool result;
    };
    std::vector<Frame> stack;
    int top = metAlone(clip);
    if (top >= 0) return top == 1;
    auto open = [&](const GOClippingObject* c) {
        const GOClippingGroup* group = static_cast<const GOClippingGroup*>(c);
        const bool any = c->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind));
        stack.push_back({group, any, 0, false, false});
    };
    open(clip);
    bool last = false;
    bool haveLast = false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (haveLast) {
            haveLast = false;
            // A member's answer settles a text group on a hit, another group on a miss.
            if (f.any ? last : !last) {
                f.decided = true;
                f.result = last;
            }
        }
        if (!f.decided && f.next >= f.group->GetCount()) {
            f.decided = true;
            f.result = !f.any;  // no member met a text group; every member met a plain one
        }
        if (f.decided) {
            last = f.result;
            haveLast = true;
            stack.pop_back();
            continue;
        }
        const GOClippingObject* member = f.group->GetAt(f.next++);
        const int answer = member ? metAlone(member) : 0;
        if (answer < 0) {
            open(member);
        } else {
            last = answer == 1;
            haveLast = true;
        }
    }
    return last;
}
