/*
 * Gives the abstract function interface its one out-of-line body, an empty destructor.
 */
#include "GFunction.h"

GFunction::~GFunction() {}
