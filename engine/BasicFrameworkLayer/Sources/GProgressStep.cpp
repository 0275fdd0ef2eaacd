#include "GProgressStep.h"

#include "GProgressCenter.h"

GProgressStep::GProgressStep(double weight) { GProgressCenter::GetDefault()->BeginStep(weight); }

GProgressStep::~GProgressStep() { GProgressCenter::GetDefault()->EndStep(); }
