/*
 * Sends the full message text of an exception to the shared error reporter; the simple and memory
 * handlers both forward to HandleException.
 */
#include "GDefaultExceptionHandler.h"

#include "GErrorReporter.h"
#include "GString.h"

void GDefaultExceptionHandler::HandleSimpleException(GSimpleException& exception) { HandleException(exception); }

void GDefaultExceptionHandler::HandleMemoryException(GMemoryException& exception) { HandleException(exception); }

void GDefaultExceptionHandler::HandleException(GException& exception) {
    GErrorReporter::Instance()->Report(exception.GetFullMessageText());
}
