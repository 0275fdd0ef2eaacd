/*
 * Creates the ASCIIHex implementation object and hands it to the GAFilter base.
 */
#include "GAASCIIHexFilter.h"

#include "GAASCIIHexFilterImp.h"

GAASCIIHexFilter::GAASCIIHexFilter() : GAFilter(new GAASCIIHexFilterImp()) {}
