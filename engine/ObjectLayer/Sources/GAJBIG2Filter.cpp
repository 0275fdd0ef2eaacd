/*
 * Creates a JBIG2 filter object and gives it to the base handle.
 */
#include "GAJBIG2Filter.h"

#include "GAJBIG2FilterImp.h"

GAJBIG2Filter::GAJBIG2Filter() : GAFilter(new GAJBIG2FilterImp()) {}
