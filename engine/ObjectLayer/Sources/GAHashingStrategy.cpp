/*
 * Anchors the virtual destructor, through which a derived strategy is destroyed.
 */
#include "GAHashingStrategy.h"

GAHashingStrategy::~GAHashingStrategy() {}
