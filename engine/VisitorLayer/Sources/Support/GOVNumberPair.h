#pragma once
// Two numbers stored as one text value, separated by white space (a size:
// width, then height). The content visitors that take sizes from stored
// settings read them this way.
#include "GString.h"

// Reads the two numbers of the value's ASCII form as "%lf %lf" reads them,
// in the C locale; a number that is missing (an empty value, for one) reads
// as 0.
void ReadNumberPair(const GString& value, double& first, double& second);
