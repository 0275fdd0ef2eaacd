#pragma once
// Counts the transfer functions of the ExtGState dictionaries it is given:
// one for a "TR" key, one more for a "TR2" that is present and not null,
// except, when it skips defaults, a "TR2" that is the name Default (which
// restores the device's own transfer function).
#include <cstdint>

#include "GExtGStateFunction.h"

class GSelectTransferHelper : public GExtGStateFunction {
public:
    explicit GSelectTransferHelper(bool skipDefault = false) : fSkipDefault(skipDefault) {}
    void HandleExtGState(const GADict& extGState) override;

    int32_t GetCount() const { return fCount; }
    bool SkipsDefault() const { return fSkipDefault; }

private:
    int32_t fCount = 0;
    bool fSkipDefault;
};
