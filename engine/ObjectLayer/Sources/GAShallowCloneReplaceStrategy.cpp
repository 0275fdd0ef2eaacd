/*
 * Judges each value met during cloning by running GAReplaceObjects on a copy of it. If that
 * changed something, the result is kept in fRewritten under the value, where the replacement
 * getters look it up, so a decision has to come before its getter; without one the getter returns
 * a default GAObject. Decisions and recorded clones meet in the caller's map, so each new clone
 * affects later decisions.
 */
#include "GAShallowCloneReplaceStrategy.h"

#include "GADoc.h"

namespace {

// The document of an object, none for the null object (which belongs to
// every document).
GAObjectImp* DocOf(const GAObject& object) {
    if (!object.IsValid() || object.GetType() == kGANull) return nullptr;
    return object.GetDoc().GetObjectImp();
}

}  // namespace

GAShallowCloneReplaceStrategy::GAShallowCloneReplaceStrategy(GAObjectMap& replacements)
    : fReplacements(replacements), fRewritten(7) {
    for (int32_t i = fReplacements.FirstEntry(); i >= 0; i = fReplacements.NextEntry(i))
        RememberClone(fReplacements.KeyAt(i), fReplacements.ValueAt(i));
}

int32_t GAShallowCloneReplaceStrategy::Decide(const GName&, const GAObject& value) { return DecideElement(value); }

int32_t GAShallowCloneReplaceStrategy::DecideElement(const GAObject& value) {
    GAObject rewritten(value);
    if (!GAReplaceObjects(rewritten, fReplacements)) return kGAShareChild;
    fRewritten.Set(value, rewritten);
    return kGAReplaceChild;
}

GAObject GAShallowCloneReplaceStrategy::GetReplacement(const GName&, const GAObject& value) {
    return GetElementReplacement(value);
}

GAObject GAShallowCloneReplaceStrategy::GetElementReplacement(const GAObject& value) {
    const GAObject* rewritten = fRewritten.Lookup(value);
    return rewritten ? *rewritten : GAObject();
}

void GAShallowCloneReplaceStrategy::RecordClone(const GAObject& source, const GAObject& clone) {
    GAObject existing(nullptr);
    // An earlier clone in the same document is kept; one in another document gives way to the new
    // clone.
    if (FindClone(source, existing) && existing.IsValid() && DocOf(existing) == DocOf(clone)) return;
    GACloneStrategy::RecordClone(source, clone);
    fReplacements.Set(source, clone);
}
