#pragma once
// Sets the flatness of the selected paths and texts; the value is clamped
// to 0 to 100. Only the selected objects change.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVChangeFlatness : public GOVLineArtChange {
public:
    static constexpr int32_t kIdentity = 1057;

    explicit GOVChangeFlatness(double flatness = 1);
    GOVChangeFlatness(const GOVChangeFlatness& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The flatness under stored key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;

    double GetFlatness() const { return fFlatness; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;
    void Normalize() override;
    bool Apply(GOElement* element) override;
    double GetValue() const override { return fFlatness; }

private:
    double fFlatness;
};
