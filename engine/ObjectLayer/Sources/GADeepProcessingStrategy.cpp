#include "GADeepProcessingStrategy.h"

GADeepProcessingStrategy::GADeepProcessingStrategy() {}

GADeepProcessingStrategy::~GADeepProcessingStrategy() {}

bool GADeepProcessingStrategy::WantsEntry(const GName&, const GAObject&) { return true; }

bool GADeepProcessingStrategy::WantsElement(const GAObject&) { return true; }
