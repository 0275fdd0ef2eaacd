#pragma once
// Shares like the shallow clone, except the values of the listed dictionary
// keys, which are cloned with everything they reach.
#include <cstdint>

#include "GACloneStrategy.h"
#include "GDict.h"
#include "GName.h"

class GACloneKeepStrategy : public GACloneStrategy {
public:
    GACloneKeepStrategy();

    void AddKey(const GName& key);

    int32_t Decide(const GName& key, const GAObject& value) override;
    int32_t DecideElement(const GAObject& value) override;
    GAObject GetReplacement(const GName& key, const GAObject& value) override;
    GAObject GetElementReplacement(const GAObject& value) override;

private:
    GDict<GName, uint8_t> fKeys;
};
