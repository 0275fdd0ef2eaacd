/*
 * Forwards evaluation to the shared function, which writes the results into the caller's table.
 */
#include "GOFunctionRef.h"

void GOFunctionRef::Evaluate(const GTable<double>& in, GTable<double>& out) const { fFunction->Evaluate(in, out); }
