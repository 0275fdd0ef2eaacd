#pragma once
// The digital-signature services of the document model: one object,
// shared, kept by the implementation factory.
#include "GNonCopyable.h"

class GODigitalSignatureSupportImp : public GNonCopyable {
public:
    virtual ~GODigitalSignatureSupportImp();
};
