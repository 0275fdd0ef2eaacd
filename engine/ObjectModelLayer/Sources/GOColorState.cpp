/*
 * Clone makes a new default object and ignores the strategy.
 */
#include "GOColorState.h"

GOColorState::~GOColorState() = default;

GOColorState* GOColorState::Clone(GOCloneStrategy&) const { return new GOColorState(); }
