#pragma once
// The handle of a new JBIG2 filter object, without globals.
#include "GAFilter.h"

class GAJBIG2Filter : public GAFilter {
public:
    GAJBIG2Filter();
};
