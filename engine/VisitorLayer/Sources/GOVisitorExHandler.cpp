/*
 * Reports or rethrows the exception in flight; the bare throw needs an active catch, otherwise
 * std::terminate is called.
 */
#include "GOVisitorExHandler.h"

#include "GException.h"

GOVisitorExHandler::~GOVisitorExHandler() = default;

void GOVisitorExHandler::HandleCurrentException() {
    if (!fEnabled) throw;
    GODefaultExHandler::HandleCurrentException();
}

void GOVisitorExHandler::HandleMemoryException(GMemoryException& exception) {
    GODefaultExHandler::HandleMemoryException(exception);
    throw;
}
