#pragma once
// Sorts a caught exception by kind and hands it to the matching operation.
#include "GException.h"

class GExceptionHandler {
public:
    virtual ~GExceptionHandler();
    virtual void HandleSimpleException(GSimpleException& exception) = 0;
    virtual void HandleMemoryException(GMemoryException& exception) = 0;
    virtual void HandleException(GException& exception) = 0;

    // Only inside a catch block. The exception in flight goes to the
    // operation of its kind; a GAbortException, and anything that is not a
    // GException, propagates unhandled.
    virtual void HandleCurrentException();
};
