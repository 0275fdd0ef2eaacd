/*
 * Creates the ASCII85 implementation object and hands it to the GAFilter base.
 */
#include "GAASCII85Filter.h"

#include "GAASCII85FilterImp.h"

GAASCII85Filter::GAASCII85Filter() : GAFilter(new GAASCII85FilterImp()) {}
