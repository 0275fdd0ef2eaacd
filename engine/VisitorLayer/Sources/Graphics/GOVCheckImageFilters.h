#pragma once
// Reports images compressed with the filters of the mask (0: not
// compressed; with the strict bit, images all of whose filters are in the
// mask).
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVCheckImageFilters : public GOVImageCheck {
public:
    static constexpr int32_t kIdentity = 2088;

    explicit GOVCheckImageFilters(int32_t FilterMask = 0);
    GOVCheckImageFilters(const GOVCheckImageFilters& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool Judges(GOImageInterface* image) override;

    int32_t GetFilterMask() const { return fFilterMask; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fFilterMask;
};
