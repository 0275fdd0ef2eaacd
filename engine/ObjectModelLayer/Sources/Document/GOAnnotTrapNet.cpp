/*
 * Defines the trap net's destructor; the class adds no accessors.
 */
#include "GOAnnotTrapNet.h"

GOAnnotTrapNet::~GOAnnotTrapNet() = default;
