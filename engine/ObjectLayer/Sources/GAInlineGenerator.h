#pragma once
// Writes the PDF syntax of the objects a walk visits, for in-memory values
// such as property lists and inline-image dictionaries. A stream is written
// as its dictionary only.
#include "GAVisitor.h"

class GBuffer;

class GAInlineGenerator : public GAVisitor {
public:
    // Appends to `out`, which the caller owns and keeps alive.
    explicit GAInlineGenerator(GBuffer& out) : fOut(out) {}

    void VisitKey(const GName& key) override;
    void BeginDict(const GADict& dict) override;
    void EndDict(const GADict& dict) override;
    void BeginArray(const GAArray& array) override;
    void EndArray(const GAArray& array) override;
    void VisitName(const GAName& name) override;
    void VisitNumber(const GANumber& number) override;
    void VisitBool(const GABool& value) override;
    void VisitNull(const GANull& null) override;
    void VisitString(const GAString& string) override;

private:
    GBuffer& fOut;
};
