/*
 * Funnels exceptions of three families into one report. The typed handlers pass their exception to
 * ToGeneral, which calls the engine part's virtual HandleException, and that calls Report.
 */
#include "GODefaultExHandler.h"

#include "GAException.h"
#include "GOErrorReporter.h"
#include "GOSimpleException.h"
#include "GString.h"

GODefaultExHandler::~GODefaultExHandler() = default;

// Call it from within a catch block. Each later part runs inside the catch of the one before,
// where the exception that part let through is the current one; what the last part throws leaves
// this method.
void GODefaultExHandler::HandleCurrentException() {
    try {
        GOExceptionHandler::HandleCurrent();
    } catch (...) {
        try {
            GAExceptionHandler::HandleCurrentException();
        } catch (...) {
            GExceptionHandler::HandleCurrentException();
        }
    }
}

// Every kind ends in the engine part's general operation, so that a subclass
// that records failures there sees them all.
void GODefaultExHandler::HandleSimpleException(GOSimpleException& exception) {
    ToGeneral(exception);
}
void GODefaultExHandler::HandleException(GOException& exception) { ToGeneral(exception); }

void GODefaultExHandler::HandleSimpleException(const GASimpleException& e) {
    // The cast only fits ToGeneral's signature; Report takes the exception as const again.
    ToGeneral(const_cast<GASimpleException&>(e));
}
void GODefaultExHandler::HandleLowLevelException(const GAExLowLevel& e) {
    ToGeneral(const_cast<GAExLowLevel&>(e));
}
void GODefaultExHandler::HandleWrongObjectType(const GAExWrongObjectType& e) {
    ToGeneral(const_cast<GAExWrongObjectType&>(e));
}
void GODefaultExHandler::HandleException(const GAException& e) {
    ToGeneral(const_cast<GAException&>(e));
}

void GODefaultExHandler::HandleSimpleException(GSimpleException& exception) {
    ToGeneral(exception);
}
void GODefaultExHandler::HandleMemoryException(GMemoryException& exception) {
    ToGeneral(exception);
}
void GODefaultExHandler::HandleException(GException& exception) { Report(exception); }

void GODefaultExHandler::ToGeneral(GException& exception) {
    // The call is virtual, so a subclass's override receives the exception in place of the
    // reporting one above.
    static_cast<GExceptionHandler*>(this)->HandleException(exception);
}

void GODefaultExHandler::Report(const GException& exception) {
    GOErrorReporter* reporter = GOGetErrorReporter();
    if (reporter) reporter->Report(exception.GetFullMessageText());
}
