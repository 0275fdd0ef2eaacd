#pragma once
// Reports the selected stroked paths and stroked texts whose visual line
// width is below the width (mode 1, "Minimum") or above it (mode 2,
// "Maximum"), within the engine's tolerance; other modes report nothing.
#include <cstdint>
#include <vector>

#include "GOVLineArtFacts.h"

class GOVCheckLineWidth : public GOVLineArtCheck {
public:
    static constexpr int32_t kIdentity = 3140;

    GOVCheckLineWidth(double width = 0.25, int32_t mode = 1);
    GOVCheckLineWidth(const GOVCheckLineWidth& other) = default;
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The width under stored key 0, the mode under key 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    // Whether the element fails the check.
    bool Judges(GOElement* element, double& width) const;

    double GetWidth() const { return fWidth; }
    int32_t GetMode() const { return fMode; }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override;
    void Judge(GOContentObject* object) override;

private:
    double fWidth;
    int32_t fMode;
};
