/*
 * Gives the halftone base class its destructor, defined once, out of line.
 */
#include "GOHalftone.h"

GOHalftone::~GOHalftone() = default;
