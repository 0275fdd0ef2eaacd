#pragma once
// Clones everything an object reaches, putting the mapped objects in place of
// the keys of a replacement map.
#include "GACloneStrategy.h"
#include "GACloneUtilities.h"

class GADeepCloneReplaceStrategy : public GACloneStrategy {
public:
    // The caller keeps the map alive while the strategy is used.
    explicit GADeepCloneReplaceStrategy(const GAObjectMap& replacements);

    int32_t Decide(const GName& key, const GAObject& value) override;
    int32_t DecideElement(const GAObject& value) override;
    // The mapped object (a copy of its own when it is direct); the null
    // object for a value not in the map.
    GAObject GetReplacement(const GName& key, const GAObject& value) override;
    GAObject GetElementReplacement(const GAObject& value) override;

private:
    const GAObjectMap& fReplacements;
};
