#pragma once
// The handle of a new ASCIIHex filter object.
#include "GAFilter.h"

class GAASCIIHexFilter : public GAFilter {
public:
    GAASCIIHexFilter();
};
