#pragma once
// Shares like the shallow clone, but puts the mapped objects of a replacement
// map in place of its keys, rewriting the containers that hold them (through
// GAReplaceObjects). Every clone made is added to the caller's map, so that
// later references to a cloned object lead to its clone.
#include "GACloneStrategy.h"
#include "GACloneUtilities.h"

class GAShallowCloneReplaceStrategy : public GACloneStrategy {
public:
    // Records every pair of the map as a clone already made. The caller keeps
    // the map alive while the strategy is used.
    explicit GAShallowCloneReplaceStrategy(GAObjectMap& replacements);

    int32_t Decide(const GName& key, const GAObject& value) override;
    int32_t DecideElement(const GAObject& value) override;
    // The rewritten value that the decision made.
    GAObject GetReplacement(const GName& key, const GAObject& value) override;
    GAObject GetElementReplacement(const GAObject& value) override;
    void RecordClone(const GAObject& source, const GAObject& clone) override;

private:
    GAObjectMap& fReplacements;
    GAObjectMap fRewritten;
};
