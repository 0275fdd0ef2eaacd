#pragma once
// The handle of a new ASCII85 filter object.
#include "GAFilter.h"

class GAASCII85Filter : public GAFilter {
public:
    GAASCII85Filter();
};
