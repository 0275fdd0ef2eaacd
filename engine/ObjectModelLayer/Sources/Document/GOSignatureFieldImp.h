#pragma once
// Verifies the signature of a signature field; made by the implementation
// factory and owned by the field it serves.
#include "GNonCopyable.h"

class GOSignatureFieldImp : public GNonCopyable {
public:
    virtual ~GOSignatureFieldImp();

    // Whether the field's signature verifies against the saved file; never
    // throws an engine exception.
    virtual bool Verify() = 0;
};
