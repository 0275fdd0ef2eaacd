#pragma once
// The exception handler that visitors use unless they bring their own. The
// exception in flight is handled by the object model's part first, then by
// the object layer's part, then by the engine's part; every kind ends in the
// engine part's general operation, which passes the exception's full text
// (its context, ": " and its message; the message alone without a context)
// to the installed GOErrorReporter (none installed: nothing is reported) and
// swallows the exception, so that the walk goes on. What none of them takes
// (an abort, a foreign exception) is thrown on.
#include "GAExceptionHandler.h"
#include "GExceptionHandler.h"
#include "GOExceptionHandler.h"

class GODefaultExHandler : public GOExceptionHandler, public GAExceptionHandler, public GExceptionHandler {
public:
    ~GODefaultExHandler() override;

    // Both the object layer's and the engine's entry points: the three parts
    // in turn.
    void HandleCurrentException() override;

    void HandleSimpleException(GOSimpleException& exception) override;
    void HandleException(GOException& exception) override;

    void HandleSimpleException(const GASimpleException& e) override;
    void HandleLowLevelException(const GAExLowLevel& e) override;
    void HandleWrongObjectType(const GAExWrongObjectType& e) override;
    void HandleException(const GAException& e) override;

    void HandleSimpleException(GSimpleException& exception) override;
    void HandleMemoryException(GMemoryException& exception) override;
    void HandleException(GException& exception) override;

protected:
    // Hands the exception's full text to the reporter.
    virtual void Report(const GException& exception);
    // The engine part's general operation, as a subclass overrides it.
    void ToGeneral(GException& exception);
};
