#pragma once
// Finds which of the keys "F" and "UF" some local file specification of a
// document lacks. The names go into the caller's table, each once, in the
// order they are found missing; the walk stops as soon as both are there.
#include "GAVisitor.h"
#include "GBuffer.h"
#include "GTable.h"

class GADict;

class GAVCheckFileSpecKeys : public GAVisitor {
public:
    // The table belongs to the caller and must outlive the walk.
    explicit GAVCheckFileSpecKeys(GTable<GBuffer>& missingKeys) : fMissing(missingKeys) {}

    // Walks everything reachable from `root` (the caller passes the
    // catalog), each indirect object once.
    void Run(const GADict& root);
    void BeginDict(const GADict& dict) override;

private:
    bool Holds(const char* key) const;
    GTable<GBuffer>& fMissing;
};
