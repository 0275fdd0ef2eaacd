#pragma once
// Reports every exception it is given to the error reporter, with its
// context.
#include "GExceptionHandler.h"

class GDefaultExceptionHandler : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException& exception) override;
    void HandleMemoryException(GMemoryException& exception) override;
    void HandleException(GException& exception) override;
};
