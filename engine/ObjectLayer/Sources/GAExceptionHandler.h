#pragma once
// Sorts a failure of the object layer by its class. Handlers of the layers
// above derive from it and answer each kind in their own way.
class GAException;
class GASimpleException;
class GAExLowLevel;
class GAExWrongObjectType;

class GAExceptionHandler {
public:
    virtual ~GAExceptionHandler();

    virtual void HandleSimpleException(const GASimpleException& e) = 0;
    // Low-level failures of the file layer come here as well.
    virtual void HandleLowLevelException(const GAExLowLevel& e) = 0;
    virtual void HandleWrongObjectType(const GAExWrongObjectType& e) = 0;
    virtual void HandleException(const GAException& e) = 0;

    // Only inside a catch block: passes the exception being handled to the
    // operation for its class. Anything that is not a GAException is thrown
    // on unchanged.
    virtual void HandleCurrentException();
};
