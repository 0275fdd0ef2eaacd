#pragma once
// Clones everything an object reaches.
#include "GACloneStrategy.h"

class GADeepCloneStrategy : public GACloneStrategy {
public:
    int32_t Decide(const GName& key, const GAObject& value) override;
    int32_t DecideElement(const GAObject& value) override;
    GAObject GetReplacement(const GName& key, const GAObject& value) override;
    GAObject GetElementReplacement(const GAObject& value) override;
};
