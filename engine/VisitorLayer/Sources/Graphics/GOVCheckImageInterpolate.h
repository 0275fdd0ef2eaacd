#pragma once
// Reports images that ask for interpolation, themselves or in their soft
// mask or mask image.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVCheckImageInterpolate : public GOVImageCheck {
public:
    static constexpr int32_t kIdentity = 4732;

    explicit GOVCheckImageInterpolate(int32_t Mode = 0);
    GOVCheckImageInterpolate(const GOVCheckImageInterpolate& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool Judges(GOImageInterface* image) override;

    int32_t GetMode() const { return fMode; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fMode;
};
