#include "GADeepEquivalenceStrategy.h"

GADeepEquivalenceStrategy::GADeepEquivalenceStrategy() {}

GADeepEquivalenceStrategy::~GADeepEquivalenceStrategy() {}

bool GADeepEquivalenceStrategy::IsKeyConsidered(const GName&, const GAObject&) { return true; }

bool GADeepEquivalenceStrategy::IsElementConsidered(const GAObject&) { return true; }
