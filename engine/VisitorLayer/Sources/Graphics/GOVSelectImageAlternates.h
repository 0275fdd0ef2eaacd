#pragma once
// Selects the image XObjects with alternates; with the flag, only those of
// which one is the default for printing.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVSelectImageAlternates : public GOVImageSelect {
public:
    static constexpr int32_t kIdentity = 3209;

    explicit GOVSelectImageAlternates(int32_t OnlyDefault = 0);
    GOVSelectImageAlternates(const GOVSelectImageAlternates& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    bool Selects(GOImageInterface* image) override;

    int32_t GetOnlyDefault() const { return fOnlyDefault; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fOnlyDefault;
};
