#pragma once
// Walked over an object graph, it removes from every dictionary each entry
// whose value is an action dictionary, and from every array each such
// element (last to first), counting the removals. A value is an action
// dictionary when its "Type" is "Action", or when it has no "Type" name and
// its "S" is one of the action types a document can carry.
#include <cstdint>

#include "GAVisitor.h"

class GAObject;

class GAVRemoveActions : public GAVisitor {
public:
    void BeginDict(const GADict& dict) override;
    void BeginArray(const GAArray& array) override;

    static bool IsActionDict(const GAObject& value);
    int32_t GetCount() const { return fCount; }

private:
    int32_t fCount = 0;
};
