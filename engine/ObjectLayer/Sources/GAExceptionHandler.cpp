/*
 * Rethrows the exception being handled and catches it again by class. Derived classes come before
 * their bases, because the first matching clause wins.
 */
#include "GAExceptionHandler.h"

#include "GAException.h"

GAExceptionHandler::~GAExceptionHandler() {}

void GAExceptionHandler::HandleCurrentException() {
    try {
        // With no exception in flight, this bare throw would call std::terminate.
        throw;
    } catch (const GAExLowLevelNative& e) {
        HandleLowLevelException(e);
    } catch (const GAExLowLevel& e) {
        HandleLowLevelException(e);
    } catch (const GAExWrongObjectType& e) {
        HandleWrongObjectType(e);
    } catch (const GASimpleException& e) {
        HandleSimpleException(e);
    } catch (const GAException& e) {
        HandleException(e);
    }
}
