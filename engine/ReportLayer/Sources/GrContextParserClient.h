#pragma once
// Receives the pieces of a message text from GrContextParser::Parse: runs of
// literal text and variables with the group that summarises their values.
#include "GName.h"
#include "GString.h"

class GrVariable;

class GrContextParserClient {
public:
    virtual ~GrContextParserClient();
    // The client takes the variable.
    virtual void OnVariable(const GName& name, GrVariable* variable) = 0;
    virtual void OnText(const GString& text) = 0;
};
