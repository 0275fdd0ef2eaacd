#pragma once
// Walked over the objects of a file, it hands every graphics-state
// parameter dictionary it finds to a handler: the entries of each resource
// dictionary's "ExtGState" (the same dictionary as often as resources list
// it), dictionaries of "Type" /ExtGState met elsewhere, and the "ExtGState"
// of shading patterns. An "ExtGState" entry that is no dictionary is
// skipped.
#include "GAVisitor.h"

class GADict;
class GExtGStateFunction;

class GAVDetectUsedExtGState : public GAVisitor {
public:
    // The handler belongs to the caller and must outlive the walk.
    explicit GAVDetectUsedExtGState(GExtGStateFunction& handler) : fHandler(handler) {}

    void VisitKey(const GName& key) override;
    void BeginDict(const GADict& dict) override;

private:
    void TestPattern(const GADict& dict);
    GExtGStateFunction& fHandler;
    bool fResources = false;
};
