#pragma once
// Reports image XObjects with alternates; with the flag, only those of
// which one is the default for printing.
#include <cstdint>
#include <vector>

#include "GOVImageFacts.h"

class GOVCheckImageAlternates : public GOVImageCheck {
public:
    static constexpr int32_t kIdentity = 3127;

    explicit GOVCheckImageAlternates(int32_t OnlyDefault = 0);
    GOVCheckImageAlternates(const GOVCheckImageAlternates& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The argument under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool Judges(GOImageInterface* image) override;

    int32_t GetOnlyDefault() const { return fOnlyDefault; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;

private:
    int32_t fOnlyDefault;
};
