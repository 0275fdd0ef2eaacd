#pragma once
// The handle of a new RunLength filter object.
#include "GAFilter.h"

class GARunLengthFilter : public GAFilter {
public:
    GARunLengthFilter();
};
