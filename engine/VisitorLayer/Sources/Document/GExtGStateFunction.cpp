/*
 * Holds the out-of-line definition of the interface's virtual destructor.
 */
#include "GExtGStateFunction.h"

GExtGStateFunction::~GExtGStateFunction() = default;
