#pragma once
// The equivalence strategy callers use: every dictionary entry and every
// array element takes part. Make a fresh one on the stack for each top-level
// comparison and call IsEquivalent on the first object with the second.
#include "GADefaultEquivStrategy.h"

class GADeepEquivalenceStrategy : public GADefaultEquivStrategy {
public:
    GADeepEquivalenceStrategy();
    ~GADeepEquivalenceStrategy() override;

    bool IsKeyConsidered(const GName& key, const GAObject& value) override;
    bool IsElementConsidered(const GAObject& element) override;
};
