/*
 * Contains just the defaulted destructor; the contents accessors are inline.
 */
#include "GOAnnotPolyLine.h"

GOAnnotPolyLine::~GOAnnotPolyLine() = default;

