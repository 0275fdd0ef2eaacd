#include "GADeepCloneStrategy.h"

int32_t GADeepCloneStrategy::Decide(const GName&, const GAObject&) { return kGACloneChild; }

int32_t GADeepCloneStrategy::DecideElement(const GAObject&) { return kGACloneChild; }

GAObject GADeepCloneStrategy::GetReplacement(const GName&, const GAObject&) { return GAObject(); }

GAObject GADeepCloneStrategy::GetElementReplacement(const GAObject&) { return GAObject(); }
