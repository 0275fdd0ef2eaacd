/*
 * Owns the error logger that the parameter list holds as a plain pointer: made at construction,
 * swapped for an empty one on renewal, deleted at destruction.
 */
#include "FlattenerInterface.h"

#include "QVTrapError.h"

using namespace FlattenerParameters;

FlattenerInterface::FlattenerInterface() { fParameters.Set(kErrorLogger, ErrorLoggerPtr(new QVTrapper::ErrorList)); }

FlattenerInterface::~FlattenerInterface() {
    delete fParameters.Get<ErrorLoggerPtr>(kErrorLogger);
    fParameters.Set(kErrorLogger, ErrorLoggerPtr(nullptr));
}

void FlattenerInterface::RenewErrorList() {
    // Allocated first, so a failed allocation leaves the old logger in place.
    auto* fresh = new QVTrapper::ErrorList;
    delete fParameters.Get<ErrorLoggerPtr>(kErrorLogger);
    fParameters.Set(kErrorLogger, ErrorLoggerPtr(fresh));
}
