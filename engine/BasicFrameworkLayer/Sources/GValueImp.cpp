/*
 * Defines the abstract holder's virtual destructor out of line, with nothing to release.
 */
#include "GValueImp.h"

GValueImp::~GValueImp() {}
