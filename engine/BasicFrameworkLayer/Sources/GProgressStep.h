#pragma once
// Marks one part of an operation for progress reporting: the part stands for
// `weight` of the enclosing step (the weights of the children of one step
// normally add up to 1). A step of weight 0 advances nothing but still lets
// the center report and cancel.
//
// The constructor throws GAbortException when the user has cancelled; the
// step is then not open and the destructor is not run. The destructor closes
// the step on the center current at that time.
#include "GNonCopyable.h"

class GProgressStep : public GNonCopyable {
public:
    explicit GProgressStep(double weight);
    ~GProgressStep();
};
