/*
 * Wraps a newly allocated run-length implementation object in a filter handle.
 */
#include "GARunLengthFilter.h"

#include "GARunLengthFilterImp.h"

GARunLengthFilter::GARunLengthFilter() : GAFilter(new GARunLengthFilterImp()) {}
