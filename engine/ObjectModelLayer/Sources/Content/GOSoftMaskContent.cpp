/*
 * Lets a visitor walk the drawing of a soft mask and passes changes made inside it on to the
 * content that uses the mask. Both jobs rely on the context's stack of contents: Accept checks it
 * so that the same mask is not entered twice, and MarkModified searches down it for the content to
 * tell.
 */
#include "GOSoftMaskContent.h"

#include <memory>

#include "GOContentEntryGuard.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"
#include "GOVisitor.h"

const GOTypeSet& GOSoftMaskContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

GOSoftMaskContent::GOSoftMaskContent(GOSoftMaskDict* owner) : GOContent(owner) {}

const GOTypeSet& GOSoftMaskContent::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOSoftMaskContent::Clone(GOCloneStrategy& strategy) const { return new GOSoftMaskContent(*this, strategy); }

bool GOSoftMaskContent::IsBeingWalked(const GOContent* content) {
    const GTable<GOContent*>& stack = GOContext::ContentStack();
    for (int32_t i = 0; i < stack.Count(); ++i)
        if (stack[i] == content) return true;
    return false;
}

void GOSoftMaskContent::Accept(GOVisitor& visitor) {
    if (IsBeingWalked(this)) return;
    // Masks join the forms' guard: nesting through forms and other masks
    // is bounded as theirs is.
    GAObject source(static_cast<GAObjectImp*>(nullptr));
    if (GOContainer* owner = GetOwner()) source = static_cast<GOSoftMaskDict*>(owner)->GetDict();
    std::unique_ptr<GOContentEntryGuard> entry;
    try {
        // Built inside the try because its constructor can throw; the visitor's handler then takes
        // the exception and the mask is skipped. The pointer keeps the guard alive until Accept
        // returns, so it covers the whole walk.
        entry.reset(new GOContentEntryGuard(source));
    } catch (GException&) {
        visitor.GetExceptionHandler()->HandleCurrentException();
        return;
    }
    if (source.IsValid() && !entry->Entered()) return;
    GOContextScope scope(static_cast<GOContent*>(this));
    GuardedVisit(visitor, [&] { visitor.BeginContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndContent(this); });
}

void GOSoftMaskContent::MarkModified() {
    if (!IsTracking()) return;
    GOContent::MarkModified();
    const GTable<GOContent*>& stack = GOContext::ContentStack();
    // Searching from the top finds the innermost walk of this mask. With a page, a form and this
    // mask on the stack from bottom to top, the form is told and the search ends there.
    for (int32_t i = stack.Count() - 1; i >= 0; --i) {
        if (stack[i] != this) continue;
        for (int32_t j = i - 1; j >= 0; --j)
            if (stack[j] && stack[j] != this) {
                stack[j]->MarkModified();
                return;
            }
        return;
    }
}

void GOSoftMaskContent::GetInitialGraphicsState(GOGraphicsState& out) const {
    GOContainer* owner = GetOwner();
    if (owner)
        static_cast<GOSoftMaskDict*>(owner)->CopyGraphicsState(out);
    else
        out = GOGraphicsState::GetDefault();
}
