/*
 * Gives the function base class its destructor, defined once, out of line.
 */
#include "GOFunction.h"

GOFunction::~GOFunction() = default;
