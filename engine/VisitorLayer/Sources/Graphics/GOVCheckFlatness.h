#pragma once
// Reports the selected paths and texts whose flatness is less than the
// value (mode 1, "Minimum") or more than it (mode 2, "Maximum"); other
// modes report nothing. The value is clamped to 0 to 100.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVCheckFlatness : public GOVLineArtCheck {
public:
    static constexpr int32_t kIdentity = 3141;

    GOVCheckFlatness(double flatness = 1, int32_t mode = 2);
    GOVCheckFlatness(const GOVCheckFlatness& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The flatness under stored key 0, the mode under key 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool Judges(GOElement* element, double& flatness) const;

    double GetFlatness() const { return fFlatness; }
    int32_t GetMode() const { return fMode; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;
    void Normalize() override;
    void Judge(GOContentObject* object) override;

private:
    double fFlatness;
    int32_t fMode;
};
