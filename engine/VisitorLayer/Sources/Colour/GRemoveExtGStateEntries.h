#pragma once
// Deletes entries from the ExtGState dictionaries that a walk hands it. The
// dictionaries are kept while the walk runs and the entries are deleted
// when the caller asks, after the walk: so no dictionary changes under a
// walk that is still reading it, and a dictionary met twice is cleaned once.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "GADict.h"
#include "GDict.h"
#include "GExtGStateFunction.h"
#include "GName.h"

class GAObjectImp;

class GRemoveExtGStateEntries : public GExtGStateFunction {
public:
    explicit GRemoveExtGStateEntries(std::initializer_list<const char*> keys);

    // Keeps the dictionary when it holds one of the keys.
    void HandleExtGState(const GADict& extGState) override;
    // Deletes the keys from every kept dictionary; the number of
    // dictionaries that lost something.
    int32_t DeleteEntries();

private:
    std::vector<GName> fKeys;
    std::vector<GADict> fFound;
    GDict<GAObjectImp*, bool> fSeen;
};
