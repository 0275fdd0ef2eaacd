/*
 * Holds the out-of-line virtual destructor of the abstract problem reporter.
 */
#include "GOSaveTarget.h"

GOSaveReporter::~GOSaveReporter() = default;
