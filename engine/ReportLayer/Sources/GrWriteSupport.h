#pragma once
// Copies of engine objects (colour spaces, XObjects) that values carry into
// the report's own document.
#include "GAObject.h"

class GADoc;

// A deep copy of `source` made for `doc`. With `makeDirect` an indirect
// array copy is replaced by a direct array of the same elements, so that the
// value's dictionary holds it in place.
GAObject GrCopyIntoReport(const GAObject& source, const GADoc& doc, bool makeDirect);

// Whether the object belongs to the document.
bool GrSameDocument(const GAObject& object, const GADoc& doc);
