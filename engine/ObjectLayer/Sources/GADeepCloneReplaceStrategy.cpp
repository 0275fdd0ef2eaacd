#include "GADeepCloneReplaceStrategy.h"

GADeepCloneReplaceStrategy::GADeepCloneReplaceStrategy(const GAObjectMap& replacements)
    : fReplacements(replacements) {}

int32_t GADeepCloneReplaceStrategy::Decide(const GName&, const GAObject& value) { return DecideElement(value); }

int32_t GADeepCloneReplaceStrategy::DecideElement(const GAObject& value) {
    return fReplacements.Contains(value) ? kGAReplaceChild : kGACloneChild;
}

GAObject GADeepCloneReplaceStrategy::GetReplacement(const GName&, const GAObject& value) {
    return GetElementReplacement(value);
}

GAObject GADeepCloneReplaceStrategy::GetElementReplacement(const GAObject& value) {
    const GAObject* mapped = fReplacements.Lookup(value);
    if (!mapped) return GAObject();
    // A direct object can sit in one container only: every place gets its own copy.
    if (mapped->IsValid() && mapped->IsDirect()) return GAShallowCopy(*mapped);
    return *mapped;
}
