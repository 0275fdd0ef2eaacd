/*
 * Rethrows the exception in flight and sorts it by catch order, the more derived class first.
 */
#include "GOExceptionHandler.h"

#include "GOSimpleException.h"

GOExceptionHandler::~GOExceptionHandler() = default;

void GOExceptionHandler::HandleCurrent() {
    try {
        throw;
    } catch (GOSimpleException& e) {
        HandleSimpleException(e);
    } catch (GOException& e) {
        HandleException(e);
    }
}
