#pragma once
// Reports images that use the number of bits per channel, themselves or in
// their soft mask or mask image.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVCheckBitsPerChannel : public GOVImageCheck {
public:
    static constexpr int32_t kIdentity = 3240;

    explicit GOVCheckBitsPerChannel(int32_t BitsPerChannel = 16);
    GOVCheckBitsPerChannel(const GOVCheckBitsPerChannel& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogImageHit(GOImageInterface* image) override;
    bool Judges(GOImageInterface* image) override;

    int32_t GetBitsPerChannel() const { return fBitsPerChannel; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fBitsPerChannel;
};
