#include "GACloneKeepStrategy.h"

GACloneKeepStrategy::GACloneKeepStrategy() : fKeys(7) {}

void GACloneKeepStrategy::AddKey(const GName& key) { fKeys.Set(key, 1); }

int32_t GACloneKeepStrategy::Decide(const GName& key, const GAObject& value) {
    if (fKeys.Contains(key)) return kGACloneChild;
    return DecideElement(value);
}

int32_t GACloneKeepStrategy::DecideElement(const GAObject&) { return kGAShareChild; }

GAObject GACloneKeepStrategy::GetReplacement(const GName&, const GAObject&) { return GAObject(); }

GAObject GACloneKeepStrategy::GetElementReplacement(const GAObject&) { return GAObject(); }
