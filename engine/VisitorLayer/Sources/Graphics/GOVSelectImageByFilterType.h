#pragma once
// Selects the images whose filters match the filter mask; with the strict
// bit, those whose first filter is in it.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVSelectImageByFilterType : public GOVImageSelect {
public:
    static constexpr int32_t kIdentity = 3146;

    explicit GOVSelectImageByFilterType(int32_t FilterMask = 0);
    GOVSelectImageByFilterType(const GOVSelectImageByFilterType& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool Selects(GOImageInterface* image) override;

    int32_t GetFilterMask() const { return fFilterMask; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fFilterMask;
};
