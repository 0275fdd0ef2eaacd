#pragma once
// The object model's side of exception handling: object-model exceptions
// sorted by class.
class GOException;
class GOSimpleException;

class GOExceptionHandler {
public:
    virtual ~GOExceptionHandler();
    virtual void HandleSimpleException(GOSimpleException& exception) = 0;
    virtual void HandleException(GOException& exception) = 0;
    // Only inside a catch block. A GOSimpleException goes to
    // HandleSimpleException, any other GOException to HandleException;
    // anything else is thrown on unchanged.
    virtual void HandleCurrent();
};
