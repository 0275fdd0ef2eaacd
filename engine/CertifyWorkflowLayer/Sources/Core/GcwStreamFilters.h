#pragma once
// The filters that encode a new stream of the workflow's data, from the
// object a "Filter" entry would hold (a name or an array of names).
#include "GAFilter.h"
#include "GAObject.h"
#include "GTable.h"

class GADoc;

// The encoders in the order a stream applies them: a "Filter" entry lists
// the filters in the order a reader decodes with, so the last one named is
// applied first. Nothing for an invalid or null object.
GTable<GAFilter> GcwEncodingFilters(const GADoc& doc, const GAObject& filter);
