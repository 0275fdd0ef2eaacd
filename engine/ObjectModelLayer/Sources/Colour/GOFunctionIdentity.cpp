/*
 * Copies the inputs to the outputs, replacing what the output table held.
 */
#include "GOFunctionIdentity.h"

void GOFunctionIdentity::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    // With one table for both, RemoveAll would erase the inputs before they are copied.
    if (&in == &out) return;
    out.RemoveAll();
    out.AppendRange(in.Data(), in.Count());
}
