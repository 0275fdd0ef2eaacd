#pragma once
// The full walk: every dictionary entry and array element is entered, so a
// walk reaches everything reachable from its root, each indirect object
// once.
#include "GAProcessingStrategy.h"

class GADeepProcessingStrategy : public GAProcessingStrategy {
public:
    GADeepProcessingStrategy();
    ~GADeepProcessingStrategy() override;

    bool WantsEntry(const GName& key, const GAObject& value) override;
    bool WantsElement(const GAObject& object) override;
};
