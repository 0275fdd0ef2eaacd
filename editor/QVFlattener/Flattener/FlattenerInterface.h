#pragma once
// The entry of the transparency flattener. The caller makes a flattener,
// sets its parameters, calls Flatten once on a document and a selection of
// pages, copies the errors of the returned logger, reads the results back
// and deletes the flattener. The logger stays valid until then.
#include "FlattenerParameters.h"
#include "Parametrized.h"

class GODocument;
class GPageSet;

class FlattenerInterface {
public:
    using OutputPDFVersion = FlattenerParameters::OutputPDFVersion;

    // The list starts with "****" and "errl", a new empty error list.
    FlattenerInterface();
    // Deletes the logger stored under "errl".
    virtual ~FlattenerInterface();
    FlattenerInterface(const FlattenerInterface&) = delete;
    FlattenerInterface& operator=(const FlattenerInterface&) = delete;

    virtual KvelSys::Core::ErrorLogger* Flatten(GODocument* document, GPageSet* pages) = 0;

    KvelSys::ParameterList& GetParameters() { return fParameters; }
    const KvelSys::ParameterList& GetParameters() const { return fParameters; }

protected:
    // Replaces the logger under "errl" by a new, empty error list.
    void RenewErrorList();

private:
    KvelSys::ParameterList fParameters;
};
