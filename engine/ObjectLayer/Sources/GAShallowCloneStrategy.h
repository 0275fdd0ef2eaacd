#pragma once
// Clones a container and the direct objects inside it; indirect objects are
// shared with the source.
#include "GACloneStrategy.h"

class GAShallowCloneStrategy : public GACloneStrategy {
public:
    int32_t Decide(const GName& key, const GAObject& value) override;
    int32_t DecideElement(const GAObject& value) override;
    GAObject GetReplacement(const GName& key, const GAObject& value) override;
    GAObject GetElementReplacement(const GAObject& value) override;
};
