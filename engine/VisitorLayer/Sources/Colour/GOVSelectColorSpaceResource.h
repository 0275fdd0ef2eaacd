#pragma once
// Selects colour-space resources by their own kind (0 to 9 as the
// selection by colour space numbers them; an Indexed resource matches none)
// and, when asked, their number of components.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectColorSpaceResource : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4406;

    GOVSelectColorSpaceResource(int32_t kind, bool checkCount, int32_t count);
    GOVSelectColorSpaceResource(const GOVSelectColorSpaceResource& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectColorSpaceResource(GOColorSpaceResource* object) override;

    static bool MatchesColorSpace(GOColorSpaceResource* resource, int32_t kind, bool checkCount, int32_t count);
    static bool IsValidComponentCount(int32_t kind, int32_t count, GString& message);

    int32_t GetKind() const { return fColorSpace; }
    bool GetCheckCount() const { return fCheckNrOfColorComponents; }
    int32_t GetCount() const { return fNrOfColorComponents; }

private:
    int32_t fColorSpace;
    bool fCheckNrOfColorComponents;
    int32_t fNrOfColorComponents;
};
