#pragma once
// Makes the implementation objects through which objects of the document
// model write their PDF dictionaries. One process-wide factory, reached
// through GOObjectFactory::GetObjectImpFactory.
#include "GNonCopyable.h"

class GOObjectImpFactory : public GNonCopyable {
public:
    virtual ~GOObjectImpFactory();
};
