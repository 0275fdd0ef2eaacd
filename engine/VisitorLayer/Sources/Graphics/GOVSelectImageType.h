/*
 * Declares an image selection driven by a single class number, which can be set by the
 * constructor, stored parameters or named parameters.
 */
#pragma once
// Selects the images of a class (see GOVImageFacts::IsOfType).
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVSelectImageType : public GOVImageSelect {
public:
    static constexpr int32_t kIdentity = 1227;

    explicit GOVSelectImageType(int32_t ImageType = 1);
    GOVSelectImageType(const GOVSelectImageType& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool Selects(GOImageInterface* image) override;

    int32_t GetImageType() const { return fImageType; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    // The only state this class adds, so the defaulted copy constructor carries the whole setting
    // over to a copy.
    int32_t fImageType;
};
