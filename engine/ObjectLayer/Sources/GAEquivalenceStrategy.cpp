/*
 * Defines the interface's destructor out of line; being virtual, it lets a comparison be deleted
 * through this type.
 */
#include "GAEquivalenceStrategy.h"

GAEquivalenceStrategy::~GAEquivalenceStrategy() {}
