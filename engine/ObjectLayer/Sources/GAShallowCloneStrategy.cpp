/*
 * Answers every question with sharing, so there is never a replacement to fetch and both getters
 * return a default GAObject.
 */
#include "GAShallowCloneStrategy.h"

int32_t GAShallowCloneStrategy::Decide(const GName&, const GAObject&) { return kGAShareChild; }

int32_t GAShallowCloneStrategy::DecideElement(const GAObject&) { return kGAShareChild; }

GAObject GAShallowCloneStrategy::GetReplacement(const GName&, const GAObject&) { return GAObject(); }

GAObject GAShallowCloneStrategy::GetElementReplacement(const GAObject&) { return GAObject(); }
