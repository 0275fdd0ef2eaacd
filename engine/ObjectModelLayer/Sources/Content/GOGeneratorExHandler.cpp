/*
 * All three overrides end in the same throw, so none returns to its caller and the reported
 * exception's details are dropped.
 */
#include "GOGeneratorExHandler.h"

#include "GOMessageIDs.h"
#include "GOSimpleException.h"

GOGeneratorExHandler::~GOGeneratorExHandler() = default;

void GOGeneratorExHandler::HandleCurrentException() { Raise(); }

void GOGeneratorExHandler::HandleCurrent() { Raise(); }

void GOGeneratorExHandler::Raise() { throw GOSimpleException(kGOCouldNotGenerateContent); }

void GOGeneratorExHandler::Report(const GException&) { Raise(); }
