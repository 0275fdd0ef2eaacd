/*
 * Turns exceptions of three families into messages for the error reporter. HandleCurrentException
 * tries the family handlers in turn, and the typed overloads all end in Report.
 */
#include "GODefaultExHandler.h"

#include "GAException.h"
#include "GOErrorReporter.h"
#include "GOSimpleException.h"
#include "GString.h"

GODefaultExHandler::~GODefaultExHandler() = default;

void GODefaultExHandler::HandleCurrentException() {
    try {
        // Anything that escapes one handler is caught and becomes the current exception for the
        // next. The last handler has no catch around it, so what it throws leaves this method.
        GOExceptionHandler::HandleCurrent();
    } catch (...) {
        try {
            GAExceptionHandler::HandleCurrentException();
        } catch (...) {
            GExceptionHandler::HandleCurrentException();
        }
    }
}

void GODefaultExHandler::HandleSimpleException(GOSimpleException& exception) { Report(exception); }
void GODefaultExHandler::HandleException(GOException& exception) { Report(exception); }

void GODefaultExHandler::HandleSimpleException(const GASimpleException& e) { Report(e); }
void GODefaultExHandler::HandleLowLevelException(const GAExLowLevel& e) { Report(e); }
void GODefaultExHandler::HandleWrongObjectType(const GAExWrongObjectType& e) { Report(e); }
void GODefaultExHandler::HandleException(const GAException& e) { Report(e); }

void GODefaultExHandler::HandleSimpleException(GSimpleException& exception) { Report(exception); }
void GODefaultExHandler::HandleMemoryException(GMemoryException& exception) { Report(exception); }
void GODefaultExHandler::HandleException(GException& exception) { Report(exception); }

void GODefaultExHandler::Report(const GException& exception) {
    GOErrorReporter* reporter = GOGetErrorReporter();
    // Without a reporter the message is dropped silently.
    if (reporter) reporter->Report(exception.GetMessageText());
}
